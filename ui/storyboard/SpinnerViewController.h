#pragma once

#include "ViewController.h"

#include <QColor>
#include <QPointer>

#include <optional>

// A view controller that shows nothing but a turning activity indicator of the medium size,
// centred in its clear view.
class SpinnerViewController : public ViewController {
    Q_OBJECT

public:
    using ViewController::ViewController;

    // None means the secondary label colour.
    std::optional<QColor> color() const { return m_color; }
    void setColor(std::optional<QColor> color);
    QColor indicatorColor() const;

    // The turning indicator, once the view has loaded.
    QQuickItem *indicator() const { return m_indicator; }

protected:
    void loadView() override;

private:
    std::optional<QColor> m_color;
    QPointer<QQuickItem> m_indicator;
};

// A view-controller base that can cover its view with a spinner while slow work runs. The
// spinner is a child view controller of its own over the whole view.
class SViewController : public ViewController {
    Q_OBJECT

public:
    explicit SViewController(QObject *parent = nullptr);

    // The spinner and its tap catcher lie over the view's children below this stacking value.
    static constexpr qreal aboveSpinner = 3;

    SpinnerViewController *spinner() const { return m_spinner; }

    // attachSpinner, on a later turn of the main queue when `onMainQueue`, else at once.
    void showSpinner(bool matchBackground, bool tapToHide, bool onMainQueue,
                     std::optional<QColor> color = std::nullopt);
    // With `matchBackground` the spinner's view takes this view's background colour and hides
    // its content; with `tapToHide` a tap anywhere on the view hides the spinner.
    void attachSpinner(bool matchBackground, bool tapToHide,
                       std::optional<QColor> color = std::nullopt);

public slots:
    // Removes the spinner, and the tap catcher of `tapToHide` with it, on a later turn of the
    // main queue.
    void hideSpinner();

private:
    SpinnerViewController *m_spinner;
    QPointer<QQuickItem> m_tapCatcher;
};
