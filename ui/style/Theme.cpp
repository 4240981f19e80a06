/*
 * Registers the embedded Inter faces once and turns hex text into colours for the screens.
 */
#include "Theme.h"

#include "HexColor.h"

#include <QDebug>
#include <QFontDatabase>

Theme::Theme(QObject *parent) : QObject(parent)
{
    fontFamily();
}

QString Theme::fontFamily()
{
    // The static local runs this lambda only on the first call, however many Theme objects exist.
    static const QString family = [] {
        QString registered;
        for (const char *face : {"Regular", "SemiBold", "Bold"}) {
            const QString path = QStringLiteral(":/Brisvale/Fonts/Inter-") + QLatin1String(face) +
                                 QStringLiteral(".otf");
            const int id = QFontDatabase::addApplicationFont(path);
            if (id < 0)
                qWarning() << "Theme: cannot load the font" << path;
            else
                registered = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        // The family of the last face that loaded wins; if none loaded, "Inter" is still returned.
        return registered.isEmpty() ? QStringLiteral("Inter") : registered;
    }();
    return family;
}

QColor Theme::hex(const QString &text) const
{
    return Color::fromHex(text);
}
