# Writes the linker's dynamic list for a program that loads the screen
# renderer: the symbols the renderer leaves undefined (it takes them from the
# program), and the shared definitions it carries itself (inline functions,
# type information, vtables), so that it and the program use one copy of each.
# Only these are exported from the program. The file is rewritten only when
# its contents change, so the program is linked again only then.
#
# cmake -DNM=nm -DMODULE=libpelvar-render.so -DOUT=render-imports.list -P render_imports.cmake
execute_process(COMMAND ${NM} -D --format=posix ${MODULE}
  OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} cannot read the dynamic symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${table}")
set(symbols "")
foreach(line IN LISTS lines)
  # posix format: NAME TYPE [VALUE SIZE]; versioned imports (name@GLIBC_x) are the system's.
  if(line MATCHES "^([^ @]+) ([UWVu])( |$)")
    list(APPEND symbols "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES symbols)
list(SORT symbols)
set(text "{\n")
foreach(symbol IN LISTS symbols)
  string(APPEND text "  ${symbol};\n")
endforeach()
string(APPEND text "};\n")
if(EXISTS ${OUT})
  file(READ ${OUT} previous)
  if(previous STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUT} "${text}")
