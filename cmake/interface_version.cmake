# Writes OUT, a header stating the services' interface version: a digest of
# the services' headers (their names and contents), which the loaded library
# carries and the program that loads it compares with its own. A library of
# another build, whose classes may have other shapes, is refused by it
# before anything of it is called. The header is rewritten only when the
# digest changes, so only then are the files that include it compiled again.
#
# cmake -DHEADERS="services/a.h;services/b.h" -DBASE=source-dir -DOUT=interface_version.h -P interface_version.cmake

include(${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake)

list(SORT HEADERS)
set(digests "")
foreach(header ${HEADERS})
  file(RELATIVE_PATH name ${BASE} ${header})
  file(SHA256 ${header} digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)

set(text "#pragma once\n// Written by the build (cmake/interface_version.cmake): the services'\n// interface version, a digest of their headers.\n\n#define PELVAR_SERVICES_INTERFACE_VERSION \"${version}\"\n")
write_if_changed(${OUT} "${text}")
