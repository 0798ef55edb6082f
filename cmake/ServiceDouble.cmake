# The service double of the tests (tests/support) as a library of its own. The test programs
# link it through their support library, and the stand-in service (tools/standin) serves the
# demo team with it, so both answer with the same code. It needs no test framework. HTTP/2 (the
# design service's protocol) is spoken through libnghttp2.
set(CORVANE_SERVICE_DOUBLE_NAMES block_reader client_db_script fake_calendar fake_chat
  fake_connection fake_http2_connection fake_reply fake_people fake_service gateway_answer
  gateway_batch http_request http_request_parser multipart_reader test_certificate)
set(CORVANE_SERVICE_DOUBLE_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/fake_server_connection.h)
foreach(name ${CORVANE_SERVICE_DOUBLE_NAMES})
  list(APPEND CORVANE_SERVICE_DOUBLE_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/${name}.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/${name}.h)
endforeach()
pkg_check_modules(NGHTTP2 REQUIRED IMPORTED_TARGET libnghttp2)

add_library(corvane_service_double SHARED ${CORVANE_SERVICE_DOUBLE_SOURCES})
target_include_directories(corvane_service_double PUBLIC ${PROJECT_SOURCE_DIR}/tests
  ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(corvane_service_double PUBLIC corvane_lib Qt6::Network
  PRIVATE PkgConfig::NGHTTP2)
