#include "GalleryControl.h"

#include "AppDataSingleton.h"
#include "ScaleTypes.h"
#include "SpinnerViewController.h"
#include "ViewControllerScene.h"

#include <QQmlEngine>
#include <QTcpSocket>

namespace {

AppData &appData()
{
    return *AppDataSingleton::create(nullptr, nullptr);
}

} // namespace

GalleryControl::GalleryControl(QObject *parent) : QObject(parent)
{
    // If listening fails, the port stays 0, and upscaleServiceAddress then returns an empty
    // address.
    if (m_upscaleService.listen(QHostAddress::LocalHost))
        m_upscalePort = m_upscaleService.serverPort();
}

GalleryControl::~GalleryControl() = default;

QString GalleryControl::upscaleServiceAddress() const
{
    if (m_upscalePort == 0)
        return {};
    return QStringLiteral("http://127.0.0.1:%1").arg(m_upscalePort);
}

void GalleryControl::setHDScale(const QString &rawValue)
{
    const std::optional<ScaleTypes> scale = ScaleTypes::fromRawValue(rawValue);
    // An unknown raw value leaves the current factor unchanged.
    if (scale)
        appData().setHDScale(*scale);
}

void GalleryControl::startUnansweredUpscale()
{
    // A scene shown again after the service hung up finds it on the same port.
    if (!m_upscaleService.isListening() &&
        !m_upscaleService.listen(QHostAddress::LocalHost, m_upscalePort)) {
        qWarning(
            "The gallery's stand-in for the upscale service cannot listen again on port %d: %s",
            m_upscalePort, qPrintable(m_upscaleService.errorString()));
        // The upscale is not started when the port cannot be taken again.
        return;
    }
    appData().startUpscale(appData().selectedImage());
}

void GalleryControl::dropUpscaleService()
{
    // Accepted connections are children of the server, so aborting them cuts every pending upload;
    // closing then refuses new ones until startUnansweredUpscale listens again.
    for (QTcpSocket *connection : m_upscaleService.findChildren<QTcpSocket *>())
        connection->abort();
    m_upscaleService.close();
}

void GalleryControl::showSpinner(QQuickItem *page, const QColor &background, bool matchBackground,
                                 const QColor &color)
{
    // The page is the content of the controller's view.
    if (m_spinnerController != nullptr)
        page->setParentItem(m_spinnerController->view()->parentItem());
    // Replacing the pointer destroys the previous controller, so the page was first moved out of
    // that controller's view.
    m_spinnerController = std::make_unique<SViewController>();
    m_spinnerController->setEngine(qmlEngine(page));
    auto *view = qobject_cast<ViewControllerScene *>(m_spinnerController->view());
    view->setBackgroundColor(background);
    view->setParentItem(page->parentItem());
    view->setSize(page->size());
    page->setParentItem(view);
    m_spinnerController->showSpinner(matchBackground, false, false,
                                     color.alpha() > 0 ? std::optional<QColor>(color)
                                                       : std::nullopt);
}
