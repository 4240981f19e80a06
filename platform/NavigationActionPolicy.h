#pragma once

#include <functional>

// A web view's answer to one navigation: it is followed or it is not.
enum class NavigationActionPolicy { cancel, allow };

// Called exactly once per navigation with the answer.
using NavigationDecisionHandler = std::function<void(NavigationActionPolicy)>;
