# faro_add_images(<target> [COLORS n] [FORMAT compressed|plain8|plain16] [HOLLOW spec] [SIZE WxH]
#                 [REFINE] [DITHER] PICTURES file...)
#
# Converts each picture with faro convert into NAME.c and NAME.h (--header) in the folder
# <target's build folder>/faro/<target>, adds both to <target> and that folder to its include folders
# (PUBLIC). NAME is the C name faro derives from the picture's file name (`faro name` tells it), so
# logo.png gives logo.c, logo.h and the array `logo`. Each picture has a custom command of its own: the
# build tool converts them in parallel, and again only those that changed (or all, when faro changed).
# The options are faro convert's (--colors, --format, --hollow, --size, --refine, --dither); what is not
# given takes faro's default. Relative picture paths count from the current source folder.
function(faro_add_images ziel)
  cmake_parse_arguments(PARSE_ARGV 1 FARO "REFINE;DITHER" "COLORS;FORMAT;HOLLOW;SIZE" "PICTURES")
  if(FARO_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "faro_add_images: unknown arguments ${FARO_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT FARO_PICTURES)
    message(FATAL_ERROR "faro_add_images(${ziel}): no PICTURES given")
  endif()
  if(NOT TARGET ${ziel})
    message(FATAL_ERROR "faro_add_images: ${ziel} is no target")
  endif()
  # Custom commands feed only targets of their own folder (Makefile generators).
  get_target_property(zielQuelle ${ziel} SOURCE_DIR)
  if(NOT zielQuelle STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    message(FATAL_ERROR "faro_add_images(${ziel}): call it in the folder that creates ${ziel} (${zielQuelle})")
  endif()
  if(DEFINED FARO_FORMAT AND NOT FARO_FORMAT MATCHES "^(compressed|plain8|plain16)$")
    message(FATAL_ERROR "faro_add_images(${ziel}): FORMAT is compressed, plain8 or plain16, not ${FARO_FORMAT}")
  endif()

  set(optionen)
  foreach(wert COLORS FORMAT HOLLOW SIZE)
    if(DEFINED FARO_${wert})
      string(TOLOWER ${wert} option)
      list(APPEND optionen --${option} ${FARO_${wert}})
    endif()
  endforeach()
  foreach(schalter REFINE DITHER)
    if(FARO_${schalter})
      string(TOLOWER ${schalter} option)
      list(APPEND optionen --${option})
    endif()
  endforeach()

  set(bilder)
  foreach(bild IN LISTS FARO_PICTURES)
    get_filename_component(bild "${bild}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND bilder "${bild}")
  endforeach()
  # The names come from faro itself, which also refuses a name that is no C identifier.
  get_target_property(faro faro::faro IMPORTED_LOCATION)
  execute_process(COMMAND "${faro}" name ${bilder}
                  OUTPUT_VARIABLE namen ERROR_VARIABLE fehler RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "faro_add_images(${ziel}): ${fehler}Rename the picture so that its file name "
                        "gives a C identifier.")
  endif()
  string(STRIP "${namen}" namen)
  string(REPLACE "\n" ";" namen "${namen}")

  get_target_property(binaer ${ziel} BINARY_DIR)
  set(ordner "${binaer}/faro/${ziel}")
  get_property(vergeben TARGET ${ziel} PROPERTY FARO_BILDNAMEN)
  foreach(bild name IN ZIP_LISTS bilder namen)
    if(name IN_LIST vergeben)
      message(FATAL_ERROR "faro_add_images(${ziel}): ${bild} gives the name ${name}, which another "
                          "picture of ${ziel} already has")
    endif()
    list(APPEND vergeben ${name})
    file(RELATIVE_PATH anzeige "${CMAKE_SOURCE_DIR}" "${bild}")
    add_custom_command(
      OUTPUT "${ordner}/${name}.c" "${ordner}/${name}.h"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${ordner}"
      COMMAND faro::faro convert "${bild}" ${optionen} -o "${ordner}/${name}.c" --header "${ordner}/${name}.h"
      DEPENDS "${bild}" "${faro}"
      COMMENT "faro: ${anzeige} -> ${name}.c, ${name}.h"
      VERBATIM)
    target_sources(${ziel} PRIVATE "${ordner}/${name}.c" "${ordner}/${name}.h")
  endforeach()
  set_property(TARGET ${ziel} PROPERTY FARO_BILDNAMEN ${vergeben})
  target_include_directories(${ziel} PUBLIC "${ordner}")
endfunction()
