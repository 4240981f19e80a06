# The local web host's certificate, valid for 127.0.0.1, made once per build folder when the
# project is configured (so that every target can embed or read it). Builds whose web host is the
# local one accept exactly this certificate, for its own host only; none turns certificate
# checking off.
#
# It is a leaf (CA:FALSE): signed by its own key, it can vouch for nothing but itself, so a
# certificate for any other name made with that key is worth nothing. A build folder keeps the
# recipe its certificate was made with, and one made by an older recipe (an authority, say) is
# made again.
set(BRISVALE_WEB_HOST_CERTIFICATE ${CMAKE_BINARY_DIR}/generated/web-host-certificate.pem)
set(BRISVALE_WEB_HOST_KEY ${CMAKE_BINARY_DIR}/generated/web-host-key.pem)
set(_brisvale_certificate_recipe
    req -x509 -newkey rsa:2048 -nodes -days 3650 -subj /CN=127.0.0.1
    -addext subjectAltName=IP:127.0.0.1
    -addext basicConstraints=critical,CA:FALSE
    -addext extendedKeyUsage=serverAuth)
set(_brisvale_certificate_stamp ${CMAKE_BINARY_DIR}/generated/web-host-certificate.recipe)
set(_brisvale_made_by "")
if(EXISTS ${_brisvale_certificate_stamp})
    file(READ ${_brisvale_certificate_stamp} _brisvale_made_by)
endif()
if(NOT EXISTS ${BRISVALE_WEB_HOST_CERTIFICATE} OR NOT EXISTS ${BRISVALE_WEB_HOST_KEY}
   OR NOT _brisvale_made_by STREQUAL "${_brisvale_certificate_recipe}")
    find_program(OPENSSL_PROGRAM openssl REQUIRED)
    execute_process(
        COMMAND ${OPENSSL_PROGRAM} ${_brisvale_certificate_recipe}
            -keyout ${BRISVALE_WEB_HOST_KEY} -out ${BRISVALE_WEB_HOST_CERTIFICATE}
        RESULT_VARIABLE _result
        OUTPUT_QUIET ERROR_QUIET
    )
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "openssl could not make the local web host's certificate")
    endif()
    file(WRITE ${_brisvale_certificate_stamp} "${_brisvale_certificate_recipe}")
endif()
