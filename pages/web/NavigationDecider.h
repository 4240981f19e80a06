#pragma once

#include <QObject>
#include <QUrl>

// The one question a page view asks about each navigation, of whoever decides its navigations
// (the screens' coordinator, the page host, the article): may the view go to `url`? Asked once
// for each navigation, and answered before it returns.
class NavigationDecider {
public:
    virtual ~NavigationDecider() = default;

    virtual bool decidePolicyForNavigation(const QUrl &url) = 0;
};

#define NavigationDecider_iid "org.brisvale.Pages.NavigationDecider/1.0"
Q_DECLARE_INTERFACE(NavigationDecider, NavigationDecider_iid)
