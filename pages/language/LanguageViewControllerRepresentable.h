#pragma once

#include "ViewControllerHost.h"

// The language page as the settings tab's sheet shows it: with its close controls, and with the
// stored list in the table before the fresh one arrives. Each showing makes a new page.
class LanguageViewControllerRepresentable : public ViewControllerRepresentable {
    Q_OBJECT
    QML_ELEMENT

public:
    using ViewControllerRepresentable::ViewControllerRepresentable;

protected:
    ViewController *makeViewController() override;
};
