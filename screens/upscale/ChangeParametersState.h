#pragma once

#include "AppData.h"
#include "ScaleTypes.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqml.h>

// What the scale picker decides. The factor reaches AppData only through applySettings(); the
// switch only shows or hides the factors, and turns itself on when the picker opens with a
// factor other than x2 already chosen.
class ChangeParametersState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppData *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(bool isHDImage READ isHDImage WRITE setIsHDImage NOTIFY isHDImageChanged)
    // Index of the selected factor in ScaleTypes::allCases().
    Q_PROPERTY(int selectedScaleIndex READ selectedScaleIndex WRITE setSelectedScaleIndex NOTIFY
                   selectedScaleChanged)
    // Each factor as the picker shows it: "2x", "4x", "8x", "10x".
    Q_PROPERTY(QStringList scaleLabels READ scaleLabels CONSTANT)

public:
    // Also sets the look of every segmented control made from now on: cyan selected segment
    // with black title.
    explicit ChangeParametersState(QObject *parent = nullptr);

    AppData *viewModel() const { return m_viewModel; }
    void setViewModel(AppData *viewModel);
    bool isHDImage() const { return m_isHDImage; }
    // Turning the switch on shows the factors with AppData's factor selected.
    void setIsHDImage(bool isHDImage);
    ScaleTypes selectedScale() const { return m_selectedScale; }
    int selectedScaleIndex() const;
    void setSelectedScaleIndex(int index);
    QStringList scaleLabels() const;

    // The switch's card came on screen.
    Q_INVOKABLE void hdCardAppeared();
    // "Apply Settings": prints "applySettingsTapAction" and stores the selected factor in
    // AppData. Closing the picker is the caller's next step.
    Q_INVOKABLE void applySettings();

signals:
    void viewModelChanged();
    void isHDImageChanged();
    void selectedScaleChanged();

private:
    QPointer<AppData> m_viewModel;
    bool m_isHDImage = false;
    ScaleTypes m_selectedScale = ScaleTypes::x2;
};

// The look of segmented controls, for the whole process, as the phone's appearance proxy
// keeps it. Until someone changes it, the selected segment is white with a black title.
class SegmentedControlAppearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor selectedSegmentTintColor READ selectedSegmentTintColor NOTIFY changed)
    Q_PROPERTY(QColor selectedTitleColor READ selectedTitleColor NOTIFY changed)

public:
    static SegmentedControlAppearance *create(QQmlEngine *, QJSEngine *);
    static SegmentedControlAppearance &proxy();

    QColor selectedSegmentTintColor() const { return m_selectedSegmentTintColor; }
    QColor selectedTitleColor() const { return m_selectedTitleColor; }
    void setSelectedSegmentTintColor(const QColor &color);
    void setSelectedTitleColor(const QColor &color);

signals:
    void changed();

private:
    SegmentedControlAppearance() = default;

    QColor m_selectedSegmentTintColor = Qt::white;
    QColor m_selectedTitleColor = Qt::black;
};
