# The local service's key and self-signed certificate for "localhost" and "127.0.0.1", made with
# the openssl command when the build is configured, and made again when missing or within a week
# of expiry. Sets VT_LOCAL_SERVICE_CERTIFICATE and VT_LOCAL_SERVICE_KEY.
find_program(VT_OPENSSL_COMMAND openssl)
if(NOT VT_OPENSSL_COMMAND)
  message(FATAL_ERROR "VT_LOCAL_SERVICE needs the openssl command (Debian package openssl).")
endif()

set(local_service_dir ${CMAKE_BINARY_DIR}/local-service)
set(VT_LOCAL_SERVICE_CERTIFICATE ${local_service_dir}/certificate.pem)
set(VT_LOCAL_SERVICE_KEY ${local_service_dir}/key.pem)

set(certificate_current FALSE)
if(EXISTS ${VT_LOCAL_SERVICE_CERTIFICATE} AND EXISTS ${VT_LOCAL_SERVICE_KEY})
  execute_process(COMMAND ${VT_OPENSSL_COMMAND} x509 -checkend 604800 -noout -in ${VT_LOCAL_SERVICE_CERTIFICATE}
                  RESULT_VARIABLE expiring OUTPUT_QUIET ERROR_QUIET)
  if(expiring EQUAL 0)
    set(certificate_current TRUE)
  endif()
endif()

if(NOT certificate_current)
  file(MAKE_DIRECTORY ${local_service_dir})
  file(CHMOD ${local_service_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  file(WRITE ${local_service_dir}/openssl.cnf [=[
[req]
distinguished_name = name
x509_extensions = server
prompt = no
[name]
CN = localhost
[server]
subjectAltName = DNS:localhost,IP:127.0.0.1
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
]=])
  execute_process(
    COMMAND ${VT_OPENSSL_COMMAND} req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -sha256 -days 90
            -config ${local_service_dir}/openssl.cnf -keyout ${VT_LOCAL_SERVICE_KEY} -out ${VT_LOCAL_SERVICE_CERTIFICATE}
    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE openssl_error)
  if(failed)
    message(FATAL_ERROR "The local service's certificate could not be made: ${openssl_error}")
  endif()
  file(CHMOD ${VT_LOCAL_SERVICE_KEY} PERMISSIONS OWNER_READ OWNER_WRITE)
endif()
