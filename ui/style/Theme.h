/*
 * Exposes the shared look to QML as constant properties of a singleton. Each property reads a
 * static member through a Value getter, so C++ uses the members directly and QML sees the same
 * values. CONSTANT tells QML they never change, so no notify signal exists.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

// What the screens share of the phone's look: the font "Inter", the default padding and
// spacing, and the named system colours of the light appearance.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(qreal defaultPadding READ defaultPaddingValue CONSTANT)
    Q_PROPERTY(qreal defaultSpacing READ defaultSpacingValue CONSTANT)
    Q_PROPERTY(qreal captionFontSize READ captionFontSizeValue CONSTANT)
    Q_PROPERTY(qreal footnoteFontSize READ footnoteFontSizeValue CONSTANT)
    Q_PROPERTY(QColor primary READ primaryValue CONSTANT)
    Q_PROPERTY(QColor systemBackground READ systemBackgroundValue CONSTANT)
    Q_PROPERTY(QColor systemBlue READ systemBlueValue CONSTANT)
    Q_PROPERTY(QColor systemRed READ systemRedValue CONSTANT)
    Q_PROPERTY(QColor pink READ pinkValue CONSTANT)
    Q_PROPERTY(QColor cyan READ cyanValue CONSTANT)
    Q_PROPERTY(QColor separator READ separatorValue CONSTANT)
    Q_PROPERTY(QColor fill READ fillValue CONSTANT)
    Q_PROPERTY(QColor secondaryLabel READ secondaryLabelValue CONSTANT)

public:
    // Constructing the singleton registers the fonts through fontFamily.
    explicit Theme(QObject *parent = nullptr);

    // The family of the embedded "Inter" faces; the first call registers them.
    static QString fontFamily();

    // Colour from hex text, as the screens write their colours.
    Q_INVOKABLE QColor hex(const QString &text) const;

    // Q_PROPERTY READ needs a member function, so these getters just return the static members.
    qreal defaultPaddingValue() const { return defaultPadding; }
    qreal defaultSpacingValue() const { return defaultSpacing; }
    qreal captionFontSizeValue() const { return captionFontSize; }
    qreal footnoteFontSizeValue() const { return footnoteFontSize; }
    QColor primaryValue() const { return primary; }
    QColor systemBackgroundValue() const { return systemBackground; }
    QColor systemBlueValue() const { return systemBlue; }
    QColor systemRedValue() const { return systemRed; }
    QColor pinkValue() const { return pink; }
    QColor cyanValue() const { return cyan; }
    QColor separatorValue() const { return separator; }
    QColor fillValue() const { return fill; }
    QColor secondaryLabelValue() const { return secondaryLabel; }

    // static constexpr members can be used in C++ constant expressions without an instance.
    static constexpr qreal defaultPadding = 16;
    static constexpr qreal defaultSpacing = 8;
    static constexpr qreal captionFontSize = 12;
    static constexpr qreal footnoteFontSize = 13;
    // Colours are 8-bit RGB(A); an alpha below 255 lets what is behind show through.
    static inline const QColor primary{0, 0, 0};
    static inline const QColor systemBackground{255, 255, 255};
    static inline const QColor systemBlue{0, 122, 255};
    static inline const QColor systemRed{255, 59, 48};
    // The phone's pink and cyan.
    static inline const QColor pink{255, 45, 85};
    static inline const QColor cyan{50, 173, 230};
    // Alpha 74 of 255 is about 29% opacity; fill's 31 is about 12% and secondaryLabel's 153 is
    // 60%.
    static inline const QColor separator{60, 60, 67, 74};
    static inline const QColor fill{118, 118, 128, 31};
    static inline const QColor secondaryLabel{60, 60, 67, 153};
};
