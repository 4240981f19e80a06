#pragma once

#include <QObject>
#include <QString>

// The object named `name` at or under `root`, looked for in both trees: objects own non-visual
// children, items hold visual children that other objects may own (a presentation puts its panel
// into the window's overlay). None when nothing has that name.
QObject *findNamedObject(QObject *root, const QString &name);

// Whether a search by name stops at `object` without looking inside: a web view's items are
// Chromium's, built without run-time type information, so no code may even call a member of
// them under the undefined-behaviour sanitizer's type checks. Nothing of the app is inside one
// but the items the view's own QML declares, which no search looks for.
bool isClosedToSearch(const QObject *object);
