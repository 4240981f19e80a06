# The local web host's certificate, valid for 127.0.0.1, made once per build folder when the
# project is configured (so that every target can embed or read it). Builds whose web host is the
# local one trust exactly this certificate; none turns certificate checking off.
set(BRISVALE_WEB_HOST_CERTIFICATE ${CMAKE_BINARY_DIR}/generated/web-host-certificate.pem)
set(BRISVALE_WEB_HOST_KEY ${CMAKE_BINARY_DIR}/generated/web-host-key.pem)
if(NOT EXISTS ${BRISVALE_WEB_HOST_CERTIFICATE} OR NOT EXISTS ${BRISVALE_WEB_HOST_KEY})
    find_program(OPENSSL_PROGRAM openssl REQUIRED)
    execute_process(
        COMMAND ${OPENSSL_PROGRAM} req -x509 -newkey rsa:2048 -nodes -days 3650
            -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1
            -keyout ${BRISVALE_WEB_HOST_KEY} -out ${BRISVALE_WEB_HOST_CERTIFICATE}
        RESULT_VARIABLE _result
        OUTPUT_QUIET ERROR_QUIET
    )
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "openssl could not make the local web host's certificate")
    endif()
endif()
