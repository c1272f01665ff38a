# cmake -DSOURCE=web/site -DOUT=... -DCORE_DIR=... -DTEMPLATES=... -DICON_DIR=...
#       -DHELP_DIR=... -P AssembleSite.cmake
# Lays the site out afresh in OUT, then writes the service worker with the
# list of every file it keeps and a version taken from their contents, so
# that any change to any file installs a new worker and a new cache.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT} ${OUT}/icons ${OUT}/help)

file(GLOB page_files ${SOURCE}/*.html ${SOURCE}/*.css ${SOURCE}/*.js ${SOURCE}/*.webmanifest)
file(COPY ${page_files} DESTINATION ${OUT})
file(COPY ${CORE_DIR}/core.js ${CORE_DIR}/ostraven-core.mjs ${CORE_DIR}/ostraven-core.wasm
          ${CORE_DIR}/GeographicLib-LICENSE.txt
     DESTINATION ${OUT})
file(COPY ${TEMPLATES} DESTINATION ${OUT})

file(COPY_FILE ${ICON_DIR}/ostraven.svg ${OUT}/icons/ostraven.svg)
foreach(size 16 32 48 256)
  file(COPY_FILE ${ICON_DIR}/hicolor/${size}x${size}/apps/ostraven.png
       ${OUT}/icons/ostraven-${size}.png)
endforeach()

# The operator's manual as the desktop build lays it out, pictures and all.
file(GLOB help_files ${HELP_DIR}/*)
if(NOT help_files)
  message(FATAL_ERROR "The operator's manual is missing from ${HELP_DIR}")
endif()
file(COPY ${help_files} DESTINATION ${OUT}/help)

file(GLOB_RECURSE files RELATIVE ${OUT} ${OUT}/*)
list(SORT files)
set(digest_input "")
set(entries "")
foreach(f ${files})
  file(SHA256 ${OUT}/${f} hash)
  string(APPEND digest_input "${f} ${hash}\n")
  string(APPEND entries "  \"./${f}\",\n")
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING ${digest} 0 16 SITE_VERSION)
# The scope itself stands for index.html.
set(SITE_FILES "[\n  \"./\",\n${entries}  \"./sw.js\"\n]")
configure_file(${SOURCE}/sw.js.in ${OUT}/sw.js @ONLY)
