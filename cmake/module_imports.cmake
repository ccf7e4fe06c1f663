# Writes what a program that loads our libraries (the screen renderer, the
# stand-in services) links with, from the libraries' dynamic symbols:
#
# - OUT, the linker's dynamic list: the symbols the libraries leave undefined
#   (they take them from the program) and the shared objects they carry
#   themselves (type information, vtables, the static variables of inline
#   functions and templates), so that they and the program use one copy of
#   each: one log, one run loop, one type for an exception. Inline functions
#   are code only and each side keeps its own. Only these are exported from
#   the program: every exported symbol costs the dynamic loader at each start.
# - FORCED, a linker script that names every symbol the libraries take from
#   the program as needed (EXTERN), so the program links the code of its
#   static libraries that only a loaded library calls (a platform function
#   only the services use) instead of leaving it out and failing at the load.
#   Names the program cannot define (those of the libraries' own shared
#   libraries) stay undefined, which the linker allows for these.
#
# Each file is rewritten only when its contents change, so the program is
# linked again only then.
#
# cmake -DNM=nm "-DMODULES=libpelvar-render.so;libpelvar-services.so" -DOUT=module-imports.list
#       -DFORCED=module-imports.ld -P module_imports.cmake

include(${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake)

set(shared "")
set(imported "")
foreach(module IN LISTS MODULES)
  execute_process(COMMAND ${NM} -D --format=posix ${module}
    OUTPUT_VARIABLE table RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read the dynamic symbols of ${module}")
  endif()
  string(REPLACE "\n" ";" lines "${table}")
  foreach(line IN LISTS lines)
    # posix format: NAME TYPE [VALUE SIZE]; versioned imports (name@GLIBC_x) are the system's.
    # U: undefined; V: weak object; u: unique global (a static of an inline function).
    if(line MATCHES "^([^ @]+) ([UVu])( |$)")
      list(APPEND shared "${CMAKE_MATCH_1}")
      if(CMAKE_MATCH_2 STREQUAL "U")
        list(APPEND imported "${CMAKE_MATCH_1}")
      endif()
    endif()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES shared)
list(SORT shared)
set(text "{\n")
foreach(symbol IN LISTS shared)
  string(APPEND text "  ${symbol};\n")
endforeach()
string(APPEND text "};\n")
write_if_changed(${OUT} "${text}")

list(REMOVE_DUPLICATES imported)
list(SORT imported)
set(text "")
if(imported)
  set(text "EXTERN(\n")
  foreach(symbol IN LISTS imported)
    string(APPEND text "  ${symbol}\n")
  endforeach()
  string(APPEND text ")\n")
endif()
write_if_changed(${FORCED} "${text}")
