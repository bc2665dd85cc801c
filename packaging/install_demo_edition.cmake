# Installs one demo course edition from the generator's state file, whose lines are
# "<digest>\t<path relative to the edition>": the files it made, and nothing the program
# wrote beside them. Run by `cmake --install` with VANDOREL_EDITION_DIR,
# VANDOREL_EDITION_STATE and VANDOREL_EDITION_DESTINATION (relative to the prefix) set.
# A function, so that one edition's lists do not reach the next in the install script.

function(vandorel_install_demo_edition dir state relative)
  if(NOT EXISTS "${state}")
    message(FATAL_ERROR "no demo course in ${dir}: build the demo_course target first")
  endif()
  file(STRINGS "${state}" entries ENCODING UTF-8)
  if(NOT entries)
    message(FATAL_ERROR "${state} lists no files")
  endif()

  if(IS_ABSOLUTE "${relative}")
    set(destination "${relative}")
  else()
    set(destination "${CMAKE_INSTALL_PREFIX}/${relative}")
  endif()

  # One file(INSTALL) per folder: it prefixes DESTDIR and records the files in the manifest.
  set(folders)
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "^[0-9a-f]+\t([^;]+)$")
      message(FATAL_ERROR "${state}: cannot read the line \"${entry}\"")
    endif()
    set(path "${CMAKE_MATCH_1}")
    if(NOT EXISTS "${dir}/${path}")
      message(FATAL_ERROR "${dir}/${path} is missing: build the demo_course target again")
    endif()
    get_filename_component(folder "${path}" DIRECTORY)
    if(folder STREQUAL "")
      set(folder ".")
    endif()
    list(FIND folders "${folder}" known)
    if(known EQUAL -1)
      list(APPEND folders "${folder}")
    endif()
    string(MD5 key "${folder}")
    list(APPEND files_${key} "${dir}/${path}")
  endforeach()

  foreach(folder IN LISTS folders)
    string(MD5 key "${folder}")
    if(folder STREQUAL ".")
      set(to "${destination}")
    else()
      set(to "${destination}/${folder}")
    endif()
    file(INSTALL DESTINATION "${to}" TYPE FILE FILES ${files_${key}})
  endforeach()
  # file(INSTALL) records the files in this scope; the install script writes its manifest
  # from the caller's.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

vandorel_install_demo_edition("${VANDOREL_EDITION_DIR}" "${VANDOREL_EDITION_STATE}"
  "${VANDOREL_EDITION_DESTINATION}")
