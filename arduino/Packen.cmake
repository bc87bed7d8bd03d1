# Puts the Arduino library together in ZIEL (run with cmake -P): the files of this folder, the decoder
# from device/ (faro_image.c as src/faro_image.inc, compiled through src/FaroImage.c with the library's
# settings), the manifests with the version, and the example's picture converted by faro.
#   -DQUELLE=arduino/ -DGERAET=device/ -DFARO=faro -DZIEL=folder -DVERSION=x.y.z -DURL=...
file(REMOVE_RECURSE "${ZIEL}")
file(COPY "${QUELLE}/src" "${QUELLE}/examples" DESTINATION "${ZIEL}")
file(COPY_FILE "${GERAET}/faro_image.h" "${ZIEL}/src/faro_image.h")
file(COPY_FILE "${GERAET}/faro_image.c" "${ZIEL}/src/faro_image.inc")
set(PROJECT_VERSION "${VERSION}")
set(FARO_URL "${URL}")
configure_file("${QUELLE}/library.json.in" "${ZIEL}/library.json" @ONLY)
set(beispiel "${ZIEL}/examples/DrawFromFlash")
execute_process(COMMAND "${FARO}" convert "${QUELLE}/logo.png" --name logo --colors 16 --hollow none
                        -o "${beispiel}/logo_source.h" --header "${beispiel}/logo.h"
                RESULT_VARIABLE status ERROR_VARIABLE meldung)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "faro convert: ${meldung}")
endif()
# Last, since the build takes it for the whole library.
configure_file("${QUELLE}/library.properties.in" "${ZIEL}/library.properties" @ONLY)
