# make uninstall: takes away every file that the last install from a build
# folder put in place, as its install_manifest.txt lists them, then the
# folders of the system's own (lib/tqmenu, share/doc/tqmenu) once they are
# empty. bin and share/man stay, as other programs live there too. The
# user's drives, menus and settings are the user's, and stay.
#   cmake -DMANIFEST=<build>/install_manifest.txt -P uninstall.cmake
if(NOT DEFINED MANIFEST)
  message(FATAL_ERROR "uninstall.cmake needs -DMANIFEST=<build folder>/install_manifest.txt")
endif()
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: there is no ${MANIFEST}, which make install writes.")
endif()

file(STRINGS "${MANIFEST}" installed)
set(own_folders)
foreach(file IN LISTS installed)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      message(FATAL_ERROR "Cannot remove ${file} (installed by root? then sudo make uninstall)")
    endif()
    message(STATUS "Removed ${file}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  get_filename_component(name "${folder}" NAME)
  if(name STREQUAL "tqmenu")
    list(APPEND own_folders "${folder}")
  endif()
endforeach()

list(REMOVE_DUPLICATES own_folders)
# rmdir takes away an empty folder only: whatever else is in one stays.
foreach(folder IN LISTS own_folders)
  if(IS_DIRECTORY "${folder}")
    execute_process(COMMAND rmdir "${folder}" RESULT_VARIABLE kept ERROR_QUIET)
    if(kept EQUAL 0)
      message(STATUS "Removed ${folder}/")
    else()
      message(STATUS "Kept ${folder}/: it holds files that were not installed")
    endif()
  endif()
endforeach()
file(REMOVE "${MANIFEST}")
