#pragma once

#include "ViewControllerHost.h"

// The onboarding page over the whole window: no close controls, closed only by its links.
class PreferencesViewControllerRepresentableForOnboarding : public ViewControllerRepresentable {
    Q_OBJECT
    QML_ELEMENT

public:
    using ViewControllerRepresentable::ViewControllerRepresentable;

protected:
    ViewController *makeViewController() override;
};

// The preferences page in a sheet, with its close controls.
class PreferencesViewControllerRepresentableForSettings : public ViewControllerRepresentable {
    Q_OBJECT
    QML_ELEMENT

public:
    using ViewControllerRepresentable::ViewControllerRepresentable;

protected:
    ViewController *makeViewController() override;
};
