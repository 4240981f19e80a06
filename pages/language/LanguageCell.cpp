/*
 * Recognises a table delegate as a language cell by its object name, then reads its row from the
 * delegate's index and finds its radio button and title by name; any missing part gives no cell
 * rather than a partial one.
 */
#include "LanguageCell.h"

#include "RadioButton.h"

const QString LanguageCell::reuseIdentifier = QStringLiteral("languageCell");

std::optional<LanguageCell> LanguageCell::of(QObject *item)
{
    if (item == nullptr || item->objectName() != reuseIdentifier)
        return std::nullopt;
    bool hasRow = false;
    // The table hands each cell its row as the delegate's `index`.
    const int row = item->property("index").toInt(&hasRow);
    LanguageCell cell{row, item->findChild<RadioButton *>(QStringLiteral("radioButton")),
                      item->findChild<QQuickItem *>(QStringLiteral("langTitle"))};
    if (!hasRow || cell.radioButton == nullptr || cell.langTitle == nullptr)
        return std::nullopt;
    return cell;
}
