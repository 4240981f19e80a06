/*
 * Keeps the picker's switch and selected factor apart from AppData until applySettings writes the
 * factor. The selection is exposed to QML as an index into ScaleTypes::allCases(). The constructor
 * colours the process-wide SegmentedControlAppearance, which QML gets through create() as the same
 * static object that proxy() returns.
 */
#include "ChangeParametersState.h"

#include "Console.h"
#include "OwnedByProcess.h"

ChangeParametersState::ChangeParametersState(QObject *parent) : QObject(parent)
{
    // The proxy is shared, so every construction sets the same colours; from the second on, the
    // setters find them equal and emit nothing.
    SegmentedControlAppearance &appearance = SegmentedControlAppearance::proxy();
    appearance.setSelectedSegmentTintColor(QColor(0, 255, 255));
    appearance.setSelectedTitleColor(Qt::black);
}

void ChangeParametersState::setViewModel(AppData *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    emit viewModelChanged();
}

void ChangeParametersState::setIsHDImage(bool isHDImage)
{
    if (m_isHDImage == isHDImage)
        return;
    m_isHDImage = isHDImage;
    // The factors' card comes on screen and shows what AppData holds, not what was picked
    // before the switch went off.
    if (isHDImage && m_viewModel != nullptr && !(m_selectedScale == m_viewModel->HDScale())) {
        m_selectedScale = m_viewModel->HDScale();
        emit selectedScaleChanged();
    }
    // Sent after selectedScaleChanged, so anything reacting to the switch already sees AppData's
    // factor selected.
    emit isHDImageChanged();
}

int ChangeParametersState::selectedScaleIndex() const
{
    // A factor missing from allCases() yields -1.
    return int(ScaleTypes::allCases().indexOf(m_selectedScale));
}

void ChangeParametersState::setSelectedScaleIndex(int index)
{
    const QList<ScaleTypes> cases = ScaleTypes::allCases();
    // An index out of range or equal to the current selection changes nothing and emits nothing.
    if (index < 0 || index >= cases.size() || cases.at(index) == m_selectedScale)
        return;
    m_selectedScale = cases.at(index);
    emit selectedScaleChanged();
}

QStringList ChangeParametersState::scaleLabels() const
{
    QStringList labels;
    for (const ScaleTypes &scale : ScaleTypes::allCases())
        labels.append(scale.rawValue() + QLatin1Char('x'));
    return labels;
}

void ChangeParametersState::hdCardAppeared()
{
    // x2 is the factor the state starts with; any other factor stored in AppData opens the switch,
    // which then selects that factor.
    if (m_viewModel != nullptr && !(m_viewModel->HDScale() == ScaleTypes::x2))
        setIsHDImage(true);
}

void ChangeParametersState::applySettings()
{
    Console::print(QStringLiteral("applySettingsTapAction"));
    // The tap is printed even when no view model is set, but then nothing is stored.
    if (m_viewModel != nullptr)
        m_viewModel->setHDScale(m_selectedScale);
}

SegmentedControlAppearance *SegmentedControlAppearance::create(QQmlEngine *, QJSEngine *)
{
    // QML receives the same object as proxy(), so colours set from C++ show in QML.
    return ownedByProcess(&proxy());
}

SegmentedControlAppearance &SegmentedControlAppearance::proxy()
{
    static SegmentedControlAppearance appearance;
    return appearance;
}

void SegmentedControlAppearance::setSelectedSegmentTintColor(const QColor &color)
{
    if (m_selectedSegmentTintColor == color)
        return;
    m_selectedSegmentTintColor = color;
    emit changed();
}

void SegmentedControlAppearance::setSelectedTitleColor(const QColor &color)
{
    if (m_selectedTitleColor == color)
        return;
    m_selectedTitleColor = color;
    emit changed();
}
