# Build-time configuration: hosts, keys and bundle information are compiled into one generated
# header. The defaults point at the local peers on loopback so a fresh checkout works end to end.

set(BRISVALE_BUNDLE_IDENTIFIER "app.quellmark.main" CACHE STRING "Bundle identifier")
set(BRISVALE_DISPLAY_NAME "Brisvale" CACHE STRING "Display name shown to the user")
set(BRISVALE_BUILD_NUMBER "1" CACHE STRING "Build number (CFBundleVersion)")

set(BRISVALE_UPSCALE_HOST "http://127.0.0.1:8765" CACHE STRING "Base address of the upscale service")
set(BRISVALE_UPSCALE_API_KEY "brisvaledevkey000000000000000000000000000000000001"
    CACHE STRING "API key of the upscale service (50 lowercase letters and digits)")

# The app's web host: the terms and privacy pages and most addresses of the hosted pages. A host
# text with its port where it has one, no scheme: the code adds the scheme, and the link rules
# compare texts that hold the port.
set(BRISVALE_WEB_HOST "127.0.0.1:8766" CACHE STRING "Host (and port) of the app's web pages")
# The host of the language list ("/VTR/grid.php", over HTTPS), written the same way. The local web
# host serves it too.
set(BRISVALE_LANGUAGE_LIST_HOST "127.0.0.1:8766"
    CACHE STRING "Host (and port) of the language list")
# The further hosts that the hosted pages link to, written the same way: sign-up links, a host
# whose root address the pages must not open, and one more privacy page. The app never loads
# them (it only compares link texts against them), so their defaults are loopback ports that
# keep every link of a development build on the machine.
set(BRISVALE_SIGN_UP_HOST "127.0.0.1:8767" CACHE STRING "Host (and port) of the sign-up links")
set(BRISVALE_BLOCKED_HOST "127.0.0.1:8768"
    CACHE STRING "Host (and port) whose root address the hosted pages refuse")
set(BRISVALE_SECOND_PRIVACY_HOST "127.0.0.1:8769"
    CACHE STRING "Host (and port) of the second privacy link")
# The store's host in the app's review and share addresses ("itms-apps://HOST/app/id…"), which
# the desktop hands to whatever program it names for that scheme.
set(BRISVALE_APP_STORE_HOST "apps.apple.com" CACHE STRING "Host of the App Store addresses")

# The cloud document database: the address of one CouchDB database. The default is the local
# pouchdb-server that scripts/run-app.sh starts on that port.
set(BRISVALE_DOCUMENT_DATABASE "http://127.0.0.1:5984/brisvale"
    CACHE STRING "Address of the document database (CouchDB HTTP API)")

# Sign-in: OAuth 2.0 authorization code with PKCE and a loopback redirect. The defaults point at
# the local identity provider (tools/npm-peers/identity-provider.mjs), which stands in for both
# Google and Apple. Client secrets are configuration too, empty when the provider needs none; they
# are sent to the token endpoint and never printed. Its port is one that no host above uses, so
# that no link of the hosted pages can name it.
set(BRISVALE_IDENTITY_PROVIDER "http://127.0.0.1:8770"
    CACHE STRING "Base address of the local identity provider that the defaults below use")
set(BRISVALE_GOOGLE_AUTHORIZATION_URL "${BRISVALE_IDENTITY_PROVIDER}/authorize"
    CACHE STRING "Google's authorization endpoint")
set(BRISVALE_GOOGLE_TOKEN_URL "${BRISVALE_IDENTITY_PROVIDER}/token"
    CACHE STRING "Google's token endpoint")
set(BRISVALE_GOOGLE_USERINFO_URL "${BRISVALE_IDENTITY_PROVIDER}/userinfo"
    CACHE STRING "Google's userinfo endpoint")
set(BRISVALE_GOOGLE_CLIENT_ID "brisvale-google-local" CACHE STRING "Google OAuth client id")
set(BRISVALE_GOOGLE_CLIENT_SECRET "" CACHE STRING "Google OAuth client secret (desktop clients have one)")
set(BRISVALE_APPLE_AUTHORIZATION_URL "${BRISVALE_IDENTITY_PROVIDER}/authorize"
    CACHE STRING "Apple's authorization endpoint")
set(BRISVALE_APPLE_TOKEN_URL "${BRISVALE_IDENTITY_PROVIDER}/token"
    CACHE STRING "Apple's token endpoint")
set(BRISVALE_APPLE_CLIENT_ID "brisvale-apple-local" CACHE STRING "Apple services id (client id)")
set(BRISVALE_APPLE_CLIENT_SECRET "" CACHE STRING "Apple client secret (a signed JWT)")
# The issuer that Apple's ID tokens must name ("iss"); the local provider names its own address.
set(BRISVALE_APPLE_ISSUER "${BRISVALE_IDENTITY_PROVIDER}"
    CACHE STRING "Issuer of Apple's ID tokens (https://appleid.apple.com for Apple)")
set(BRISVALE_SIGN_IN_REDIRECT_PORT "0"
    CACHE STRING "Loopback port of the sign-in redirect; 0 takes any free port")

# The app takes Apple's ID token on trust from the token endpoint, without checking its signature,
# as OpenID Connect allows for a token received directly from it over TLS: a token endpoint off
# this machine must be https.
if(NOT BRISVALE_APPLE_TOKEN_URL MATCHES "^https://" AND
   NOT BRISVALE_APPLE_TOKEN_URL MATCHES "^http://(127\\.[0-9.]+|localhost|\\[::1\\])(:[0-9]+)?(/|$)")
    message(FATAL_ERROR "BRISVALE_APPLE_TOKEN_URL must be an https address (or one on this "
        "machine): the app trusts Apple's ID token because TLS brings it from the token endpoint")
endif()

string(LENGTH "${BRISVALE_UPSCALE_API_KEY}" _brisvale_key_length)
if(NOT _brisvale_key_length EQUAL 50)
    message(FATAL_ERROR "BRISVALE_UPSCALE_API_KEY must be 50 characters long")
endif()

# The publisher's full-screen ad units; they apply only to the bundle identifier
# "app.quellmark.main". The defaults are placeholders of the right shape.
set(BRISVALE_INTERSTITIAL_AD_UNIT_ID "ca-app-pub-0000000000000000/0000000001"
    CACHE STRING "Mobile-ads unit of the interstitial ad (38 characters)")
set(BRISVALE_REWARDED_AD_UNIT_ID "ca-app-pub-0000000000000000/0000000002"
    CACHE STRING "Mobile-ads unit of the rewarded ad (38 characters)")
foreach(_brisvale_ad_unit BRISVALE_INTERSTITIAL_AD_UNIT_ID BRISVALE_REWARDED_AD_UNIT_ID)
    string(LENGTH "${${_brisvale_ad_unit}}" _brisvale_ad_unit_length)
    if(NOT _brisvale_ad_unit_length EQUAL 38)
        message(FATAL_ERROR "${_brisvale_ad_unit} must be 38 characters long")
    endif()
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/BrisvaleConfig.h.in
               ${CMAKE_BINARY_DIR}/generated/BrisvaleConfig.h @ONLY)

set(BRISVALE_REMOTE_CONFIG_URL "http://127.0.0.1:8765/remote-config.json"
    CACHE STRING "Address of the remote configuration document")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BackendService.json.in
               ${CMAKE_BINARY_DIR}/generated/BackendService.json @ONLY)
