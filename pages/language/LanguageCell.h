#pragma once

#include <QPointer>
#include <QQuickItem>

#include <optional>

class RadioButton;

// A row of the language table, as the scene's prototype cell "languageCell" makes it: the radio
// button and the title, found by their object names, and the row the table shows it for.
class LanguageCell {
public:
    static const QString reuseIdentifier;

    // The cell made from the prototype `item`; none when `item` is no such cell.
    static std::optional<LanguageCell> of(QObject *item);

    int row = -1;
    QPointer<RadioButton> radioButton;
    QPointer<QQuickItem> langTitle;
};
