#pragma once

#include <QList>
#include <QObject>
#include <QSslCertificate>

// What the engine plugin asks of the app about a certificate chain that Chromium does not trust.
// Header-only, so that the plugin, which links no library of ours, and the app that answers both
// see one type: the plugin finds it on the object it is given with qobject_cast.
class CertificatePins {
public:
    virtual ~CertificatePins() = default;

    // Whether the build pins a certificate of `chain` (the local web host's).
    virtual bool pinsChain(const QList<QSslCertificate> &chain) const = 0;
};

#define CertificatePins_iid "org.brisvale.Pages.CertificatePins/1.0"
Q_DECLARE_INTERFACE(CertificatePins, CertificatePins_iid)
