# quarnix_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>] [LABELS <l...>] [WINDOWED])
# One QtTest executable, registered with CTest, running headless with its own
# temporary HOME/XDG directories so that no test touches the user's files.
# WINDOWED: the test shows a Qt Quick window (sanitized runs then skip the
# leak check).
function(quarnix_add_test)
  cmake_parse_arguments(QT "WINDOWED" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${QT_NAME} ${QT_SOURCES})
  target_link_libraries(${QT_NAME} PRIVATE quarnix_core Qt6::Test ${QT_LIBS})
  target_include_directories(${QT_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  add_test(NAME ${QT_NAME} COMMAND ${QT_NAME})
  if(NOT QT_TIMEOUT)
    set(QT_TIMEOUT 120)
  endif()
  set(sandbox ${CMAKE_CURRENT_BINARY_DIR}/${QT_NAME}.home)
  set_tests_properties(${QT_NAME} PROPERTIES
    TIMEOUT ${QT_TIMEOUT}
    LABELS "${QT_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${sandbox};XDG_CONFIG_HOME=${sandbox}/config;XDG_DATA_HOME=${sandbox}/data;XDG_RUNTIME_DIR=${sandbox}/run;TMPDIR=${sandbox}/tmp;QUARNIX_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  # Sanitized builds: the runtime options (empty otherwise).
  if(QUARNIX_SANITIZE_ENV AND QT_WINDOWED)
    set_property(TEST ${QT_NAME} APPEND PROPERTY ENVIRONMENT ${QUARNIX_SANITIZE_ENV_WINDOWED})
  elseif(QUARNIX_SANITIZE_ENV)
    set_property(TEST ${QT_NAME} APPEND PROPERTY ENVIRONMENT ${QUARNIX_SANITIZE_ENV})
  endif()
  file(MAKE_DIRECTORY ${sandbox}/config ${sandbox}/data ${sandbox}/run ${sandbox}/tmp)
  file(CHMOD ${sandbox}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
