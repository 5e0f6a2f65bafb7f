# Unity builds batch a target's sources by folder (a `ui` folder joins its
# parent), a large folder split into a few even batches, so a batch changes only
# when its own folder does. The batch files are our own rather than CMake's:
# they include each source by its path below the include root, so they read
# the same in every clone and the compiler cache hits across clones too.
set(MORVICK_UNITY_BATCH_LIMIT 16)
function(morvick_unity_groups target)
  if(NOT MORVICK_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(keys)
  foreach(source IN LISTS sources)
    get_source_file_property(alone ${source} SKIP_UNITY_BUILD_INCLUSION)
    cmake_path(IS_PREFIX CMAKE_CURRENT_SOURCE_DIR ${source} NORMALIZE inside)
    if(NOT source MATCHES "\\.cpp$" OR alone OR NOT inside)
      continue()
    endif()
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    cmake_path(GET relative PARENT_PATH folder)
    string(REGEX REPLACE "/ui$" "" folder "${folder}")
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(APPEND keys ${key})
    list(APPEND files_${key} ${source})
    list(APPEND relative_${key} ${relative})
  endforeach()
  list(REMOVE_DUPLICATES keys)
  foreach(key IN LISTS keys)
    list(LENGTH files_${key} count)
    if(count LESS 2)
      continue()
    endif()
    math(EXPR batches "(${count} + ${MORVICK_UNITY_BATCH_LIMIT} - 1) / ${MORVICK_UNITY_BATCH_LIMIT}")
    math(EXPR last "${count} - 1")
    foreach(batch RANGE 1 ${batches})
      set(content_${batch} "// Generated: one unity batch of ${target}.\n")
    endforeach()
    foreach(index RANGE ${last})
      math(EXPR batch "${index} * ${batches} / ${count} + 1")
      list(GET relative_${key} ${index} relative)
      string(APPEND content_${batch} "#include \"${relative}\"\n")
    endforeach()
    foreach(batch RANGE 1 ${batches})
      set(unity_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/${key}_${batch}.cpp)
      file(CONFIGURE OUTPUT ${unity_file} CONTENT "${content_${batch}}" @ONLY)
      target_sources(${target} PRIVATE ${unity_file})
    endforeach()
    set_source_files_properties(${files_${key}} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  # A fixture in an anonymous namespace is normal in a source file; the warning
  # is meant for headers, which is what a batched source looks like.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# Every area of src/ is one static library whose sources are collected from its
# folders, so adding a file never means editing a build file.
function(morvick_area_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    # An area with no code yet still gives its dependants a library to link.
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${placeholder} "namespace morvick {}\n")
    list(APPEND sources ${placeholder})
  endif()
  add_library(${name} ${MORVICK_LIBRARY_TYPE} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  morvick_unity_groups(${name})
  target_precompile_headers(${name} PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QHash>
    <QtCore/QJsonObject> <QtCore/QJsonValue> <QtCore/QDateTime>
    <expected> <functional> <memory> <optional> <vector>)
endfunction()

# One GoogleTest binary per area of tests/, registered with CTest.
function(morvick_test_area name)
  cmake_parse_arguments(ARG "SERIAL" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  if(NOT sources)
    return()
  endif()
  set(target morvick_tests_${name})
  add_executable(${target} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} morvick_test_support GTest::gtest GTest::gmock)
  # Whatever the tests reach may open a module, as the program would.
  add_dependencies(${target} ${MORVICK_MODULES})
  # Serial tests drive real displays and window managers, whose focus rules
  # depend on timing that a machine busy with other tests does not keep.
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  morvick_unity_groups(${target})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MORVICK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      RUN_SERIAL ${serial})
endfunction()

# The platform's modules: shared objects in <prefix>/<libdir>/morvick (in a
# build folder <build>/<libdir>/morvick, so a binary one folder down finds them
# the same way), which the platform opens when a service of theirs is first
# used. Test binaries may link one directly. With shared areas a module links
# the platform; otherwise it takes the interfaces it implements from the
# binary that opens it (src/platform/linux/ModuleExports.list).
include(GNUInstallDirs)
set(MORVICK_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/morvick)
file(RELATIVE_PATH MORVICK_MODULES_FROM_BINARY ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/morvick)
set(MORVICK_MODULES "" CACHE INTERNAL "")
function(morvick_platform_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(target morvick_module_${name})
  add_library(${target} SHARED ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${MORVICK_MODULE_DIR})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  # Public: a test that reaches the module's classes reads their headers too.
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  if(MORVICK_SHARED_LIBRARIES)
    target_link_libraries(${target} PUBLIC morvick_platform)
  else()
    target_link_libraries(${target} PUBLIC Qt6::Gui Qt6::Widgets Qt6::DBus)
  endif()
  install(TARGETS ${target} LIBRARY DESTINATION ${MORVICK_MODULE_DIR})
  set(MORVICK_MODULES ${MORVICK_MODULES} ${target} CACHE INTERNAL "")
endfunction()
