# write_if_changed(FILE TEXT): writes TEXT to FILE unless FILE holds it
# already, so that what depends on FILE is made again only when it changes.
function(write_if_changed file text)
  if(EXISTS ${file})
    file(READ ${file} previous)
    if(previous STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${file} "${text}")
endfunction()
