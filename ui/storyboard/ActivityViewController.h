#pragma once

#include "ViewController.h"

// The phone's activity sheet for one text, as the desktop can offer it: a sheet of our own that
// copies the text to the clipboard or mails it (a mailto: address handed to the installed URL
// opener). Either closes the sheet; so does "Cancel" or dragging it away.
class ActivityViewController : public ViewController {
    Q_OBJECT

public:
    explicit ActivityViewController(QString text, QObject *parent = nullptr);

    QString text() const { return m_text; }

    // Shows the sheet for `text` from the root view controller of the app's active window, as the
    // phone looks for its presenter; without an active window, a root there or a root free to
    // present, nothing is shown. Returns whether the sheet went up.
    static bool presentFromActiveWindow(const QString &text);

public slots:
    void copy();
    void mail();
    void cancel();

protected:
    void loadView() override;

private:
    QString m_text;
};
