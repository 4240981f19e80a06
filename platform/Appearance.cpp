#include "Appearance.h"

#include <QGuiApplication>
#include <QPalette>

bool Appearance::isDark()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return false;
    // Qt 6.4 has no colour-scheme hint; a dark theme shows as light text on a darker window.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::WindowText).lightness() >
           palette.color(QPalette::Window).lightness();
}
