#pragma once

// What the web pages need of the process, so called before the application object is made: a
// context that every window's shares (the application object makes it) on OpenGL, for
// WebEngine's pictures to reach the windows, and the place of the QML module that holds WebEngine
// (Brisvale.Pages.Engine) among every engine's import paths. WebEngine itself is loaded with the
// first page shown, and its processes start then; the warnings that Qt's own registration of
// WebEngine's QML types prints at that moment are kept off the console.
void prepareApplicationForWebPages();
