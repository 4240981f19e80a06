#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// How many times larger an image is to become.
class ScaleTypes {
    Q_GADGET
    Q_PROPERTY(QString rawValue READ rawValue CONSTANT)

public:
    enum Case { x2, x4, x8, x10 };
    Q_ENUM(Case)

    constexpr ScaleTypes(Case value = x2) : m_case(value) {}

    // The case whose raw text is exactly `rawValue`; none for any other text.
    static std::optional<ScaleTypes> fromRawValue(const QString &rawValue);
    static QList<ScaleTypes> allCases();

    // "2", "4", "8" or "10": the text the upscale service takes.
    QString rawValue() const;
    Case value() const { return m_case; }

    friend bool operator==(const ScaleTypes &a, const ScaleTypes &b)
    {
        return a.rawValue() == b.rawValue();
    }

private:
    Case m_case;
};

size_t qHash(const ScaleTypes &scale, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(ScaleTypes)
