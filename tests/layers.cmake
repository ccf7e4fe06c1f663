# Fails when a source file includes a header from a layer above its own.
# The layers depend one way: app -> personal and earning -> core -> platform;
# resources sits between the app and the feature layers; the services use the
# platform only. An upward include compiles (every layer sees the whole tree),
# so this check is what keeps the direction.
#   cmake -DSOURCE_DIR=<source folder> -P tests/layers.cmake

set(allowed_platform platform)
set(allowed_core core platform)
set(allowed_earning earning core platform)
set(allowed_personal personal core platform)
set(allowed_resources resources earning personal core platform)
set(allowed_services services platform)
set(allowed_app app resources earning personal core services platform)
set(layers platform core earning personal resources services app)

set(upward "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\"<>/]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\"<>/]+)/.*" "\\1" target "${line}")
      list(FIND layers "${target}" is_layer)
      list(FIND allowed_${layer} "${target}" is_allowed)
      if(NOT is_layer EQUAL -1 AND is_allowed EQUAL -1)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
        string(STRIP "${line}" line)
        string(APPEND upward "\n  ${name}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(upward)
  message(FATAL_ERROR "Includes against the layers' direction:${upward}")
endif()
message(STATUS "Every include keeps to the layers' direction.")
