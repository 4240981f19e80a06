/*
 * Turns each address a hosted page navigates to into a recorded list of steps and a policy, then
 * replays them. decideLinkNavigation fills one StepList in a fixed order: it prints the address,
 * stores what the changePref links send, then tries the fixed addresses, the page's own file,
 * short addresses for the in-app browser, and last the path word. carryOutLinkDecision runs the
 * steps in that order on the host and the user defaults and then answers the handler, so deciding
 * touches no shared state.
 */
#include "LinkBridge.h"

#include "BrisvaleConfig.h"
#include "Console.h"
#include "Haptics.h"
#include "PercentEncoding.h"
#include "Queues.h"
#include "TextHelpers.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

namespace {

using Kind = LinkBridgeStep::Kind;

// Collects the steps of one navigation in order.
class StepList {
public:
    void print(const QString &line) { m_steps.append({Kind::print, line, {}}); }
    void store(const QString &key, const QString &value)
    {
        // The key travels in text and the stored text in value, the fields carryOutLinkDecision
        // reads for storeText.
        m_steps.append({Kind::storeText, key, value});
    }
    void add(Kind kind, const QString &text = {}, const QString &value = {})
    {
        m_steps.append({kind, text, value});
    }
    LinkBridgeDecision decide(NavigationActionPolicy policy)
    {
        // Moves the steps out, so each StepList gives one decision.
        return {std::move(m_steps), policy};
    }

    // The data as a JSON object, the way the onboarding check reads "onboardPrefs" back: the
    // parser's complaint is printed as the reader prints it.
    bool holdsJsonObject(const std::optional<QString> &decodedData)
    {
        // Text that percent-decoding refused counts as no object and prints nothing.
        if (!decodedData)
            return false;
        const JsonDictionaryReading reading = readJsonDictionary(*decodedData);
        if (!reading.dictionary)
            print(reading.failureLine);
        return reading.dictionary.has_value();
    }

private:
    QList<LinkBridgeStep> m_steps;
};

// The page stores what it sends after `separator`, decoded, before anything else looks at it.
void storeSentParameters(StepList &steps, const QString &address, const QString &separator)
{
    const QString lastPart = address.mid(address.lastIndexOf(separator) + separator.size());
    const QString decoded = PercentEncoding::decoded(lastPart).value_or(QString());
    // Both keys get the same decoded text, the persona key first.
    steps.store(UserDefaultsKeys::userPersonaFromOnboarding, decoded);
    steps.store(UserDefaultsKeys::onboardPrefs, decoded);
}

void openArticleOrAlert(StepList &steps, const LinkBridgeHosts &hosts,
                        const LinkBridgeReadings &readings, const QString &page)
{
    if (readings.isConnectedToInternet()) {
        steps.add(Kind::presentArticle, QStringLiteral("https://") + hosts.webHost +
                                            QStringLiteral("/wellness/") + page +
                                            QStringLiteral(".php?") + readings.webQueryString());
    } else {
        steps.add(Kind::showOfflineAlert);
    }
}

// The fixed addresses, compared with the whole text; true when one matched and acted.
bool actOnFixedAddress(StepList &steps, const QString &address, const LinkBridgeHosts &hosts,
                       const LinkBridgeReadings &readings)
{
    // Only these exact spellings match; a trailing slash or a query misses and falls through to
    // the later checks.
    const QString web = QStringLiteral("http://") + hosts.webHost;
    const QString signUp = QStringLiteral("http://") + hosts.signUpHost;
    if (address == QStringLiteral("https://") + hosts.blockedHost + QLatin1Char('/'))
        return true;
    if (address == web + QStringLiteral("/vibrate")) {
        // The sound identifier travels as text in value and is read back with toInt when carried
        // out.
        steps.add(Kind::playSystemSound, {}, QString::number(AudioServices::peekSoundId));
        return true;
    }
    if (address == web + QStringLiteral("/terms")) {
        openArticleOrAlert(steps, hosts, readings, QStringLiteral("terms"));
        return true;
    }
    // These two are cancelled with no step at all.
    if (address == web + QStringLiteral("/ratetheapp") ||
        address == web + QStringLiteral("/refresh"))
        return true;
    if (address == signUp + QStringLiteral("/appleSignup")) {
        steps.add(Kind::startSignInWithApple);
        return true;
    }
    if (address == signUp + QStringLiteral("/googleSignup")) {
        steps.add(Kind::startSignInWithGoogle);
        return true;
    }
    // Three spellings open the same privacy article.
    if (address == web + QStringLiteral("/privacy") ||
        address ==
            QStringLiteral("http://") + hosts.secondPrivacyHost + QStringLiteral("/privacy.php") ||
        address == web + QStringLiteral("/wellness/privacy.php")) {
        openArticleOrAlert(steps, hosts, readings, QStringLiteral("privacy"));
        return true;
    }
    // about:blank is cancelled too; any other address returns false and goes on to the page-file
    // and path checks.
    return address == QStringLiteral("about:blank");
}

// The word and data of a longer address; true when the page's own word was handled.
bool actOnPathWord(StepList &steps, const QString &word, const QString &data)
{
    if (word == QStringLiteral("changePref") || word == QStringLiteral("plan") ||
        word == QStringLiteral("goals")) {
        // Data that is no JSON object prints the reader's complaint and "invalid Response", stores
        // nothing and does not dismiss, yet cancels.
        if (!steps.holdsJsonObject(PercentEncoding::decoded(data))) {
            steps.print(QStringLiteral("invalid Response"));
            return true;
        }
        // The piece is stored as the page wrote it, still percent-encoded; only its decoded form
        // was checked.
        steps.store(UserDefaultsKeys::onboardPrefs, data);
        steps.add(Kind::dismiss);
        return true;
    }
    if (word == QStringLiteral("onboarding"))
        return true;
    // skip dismisses whether or not the data parses; it stores the data only when it does.
    if (word == QStringLiteral("skip")) {
        if (steps.holdsJsonObject(PercentEncoding::decoded(data)))
            steps.store(UserDefaultsKeys::onboardPrefs, data);
        steps.add(Kind::dismiss);
        return true;
    }
    if (word == QStringLiteral("follow")) {
        // The result is ignored: follow only prints a complaint, stores nothing and cancels.
        steps.holdsJsonObject(PercentEncoding::decoded(data));
        return true;
    }
    // Any other word lets the web view load the address.
    return false;
}

} // namespace

bool isHostedPageFile(const QString &address, const QString &pageFile)
{
    // Without the empty check every address would start with the empty file; the next character
    // must end the file, so "/a/p.html?x" matches "/a/p.html" but "/a/p.html2" does not.
    if (pageFile.isEmpty() || !address.startsWith(pageFile))
        return false;
    return address.size() == pageFile.size() || address.at(pageFile.size()) == u'?' ||
           address.at(pageFile.size()) == u'#';
}

LinkBridgeHosts LinkBridgeHosts::build()
{
    return {QString::fromUtf8(BrisvaleConfig::webHost),
            QString::fromUtf8(BrisvaleConfig::signUpHost),
            QString::fromUtf8(BrisvaleConfig::blockedHost),
            QString::fromUtf8(BrisvaleConfig::secondPrivacyHost)};
}

LinkBridgeDecision decideLinkNavigation(const std::optional<QString> &address,
                                        const LinkBridgeHosts &hosts,
                                        const LinkBridgeReadings &readings)
{
    StepList steps;
    // No address cancels with no steps, not even the print.
    if (!address)
        return steps.decide(NavigationActionPolicy::cancel);
    const QString &text = *address;
    steps.print(QStringLiteral("\u2728") + text);

    const QString web = QStringLiteral("http://") + hosts.webHost;
    // A substring test: "/changePref/" does not match "/changePrefFromChat/", so at most one block
    // runs. What they store stays whatever the later checks decide, and a changePref address whose
    // data parses writes onboardPrefs again in actOnPathWord, the later step winning.
    if (text.contains(web + QStringLiteral("/changePref/"))) {
        storeSentParameters(steps, text, QStringLiteral("changePref/"));
        steps.print(QStringLiteral(" parameters can be saved"));
    }
    if (text.contains(web + QStringLiteral("/changePrefFromChat/"))) {
        storeSentParameters(steps, text, QStringLiteral("changePrefFromChat/"));
        steps.print(QStringLiteral(" parameters can be saved2"));
        steps.add(Kind::dismiss);
    }
    steps.print(QStringLiteral("deeplink clicked description: ") + text + QStringLiteral("@@@@"));
    steps.print(QStringLiteral("deeplink clicked absolute String: ") + text +
                QStringLiteral("@@@@"));

    // Fixed addresses are tried before the page file, so a matching one is never loaded.
    if (actOnFixedAddress(steps, text, hosts, readings))
        return steps.decide(NavigationActionPolicy::cancel);
    if (isHostedPageFile(text, readings.pageFile))
        return steps.decide(NavigationActionPolicy::allow);

    const QStringList pieces = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() <= 3) {
        steps.add(Kind::presentInAppBrowser, text);
        return steps.decide(NavigationActionPolicy::cancel);
    }
    return steps.decide(actOnPathWord(steps, pieces[2], pieces[3]) ? NavigationActionPolicy::cancel
                                                                   : NavigationActionPolicy::allow);
}

void carryOutLinkDecision(const LinkBridgeDecision &decision, LinkBridgeHost &host,
                          UserDefaults &defaults, const NavigationDecisionHandler &decisionHandler)
{
    // Steps run in recorded order, so stores land before a dismiss recorded after them.
    for (const LinkBridgeStep &step : decision.steps) {
        switch (step.kind) {
        case Kind::print:
            Console::print(step.text);
            break;
        case Kind::storeText:
            defaults.setString(step.text, step.value);
            break;
        case Kind::dismiss:
            host.dismissAnimated();
            break;
        case Kind::playSystemSound:
            // Only the sound is queued to the main queue; every other step runs before this
            // function returns.
            MainQueue::async([soundId = step.value.toInt()] {
                AudioServices::playSystemSound(quint32(soundId));
            });
            break;
        case Kind::presentArticle:
            host.presentArticle(step.text);
            break;
        case Kind::showOfflineAlert:
            host.showOfflineAlert();
            break;
        case Kind::presentInAppBrowser:
            host.presentInAppBrowser(step.text);
            break;
        case Kind::startSignInWithApple:
            host.startSignInWithApple();
            break;
        case Kind::startSignInWithGoogle:
            host.startSignInWithGoogle();
            break;
        }
    }
    // The handler is answered once, after every step.
    decisionHandler(decision.policy);
}
