#pragma once

#include <QObject>
#include <QString>

// The object named `name` at or under `root`, looked for in both trees: objects own non-visual
// children, items hold visual children that other objects may own (a presentation puts its panel
// into the window's overlay). None when nothing has that name.
QObject *findNamedObject(QObject *root, const QString &name);
