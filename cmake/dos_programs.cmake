# DOS programs built from source with the tools of the time: nasm (flat
# binaries: .COM, and .EXE with the MZ header written out in the source)
# and bcc for K&R C.
#   tq_dos_programs(<target> <output folder> <source file>...)
# makes <target>, which builds NAME.COM from name.asm or name.c and
# NAME.EXE from a name.asm that writes its own MZ header (exe*.asm).
find_program(TQ_NASM nasm REQUIRED)
find_program(TQ_BCC bcc REQUIRED)
set(TQ_DOS_PROGRAM_SOURCES ${CMAKE_SOURCE_DIR}/tests/dos/programs)

function(tq_dos_programs target out_dir)
  file(MAKE_DIRECTORY ${out_dir})
  set(outputs)
  foreach(source ${ARGN})
    get_filename_component(name ${source} NAME_WE)
    get_filename_component(kind ${source} EXT)
    string(TOUPPER ${name} upper)
    set(in ${TQ_DOS_PROGRAM_SOURCES}/${source})
    if(kind STREQUAL ".c")
      set(out ${out_dir}/${upper}.COM)
      add_custom_command(OUTPUT ${out}
        COMMAND ${TQ_BCC} -Md -o ${out} ${in}
        DEPENDS ${in} WORKING_DIRECTORY ${out_dir} COMMENT "bcc -Md ${source}")
    else()
      if(name MATCHES "^exe")
        set(out ${out_dir}/${upper}.EXE)
      else()
        set(out ${out_dir}/${upper}.COM)
      endif()
      add_custom_command(OUTPUT ${out}
        COMMAND ${TQ_NASM} -f bin -I ${TQ_DOS_PROGRAM_SOURCES}/ -o ${out} ${in}
        DEPENDS ${in} ${TQ_DOS_PROGRAM_SOURCES}/lib.inc COMMENT "nasm ${source}")
    endif()
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} DEPENDS ${outputs})
endfunction()
