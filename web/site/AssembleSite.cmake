# cmake -DSOURCE=web/site -DOUT=... -DCORE_DIR=... -DTEMPLATES=... -DICON_DIR=...
#       -DWEB_ICON_DIR=... -DESBUILD=[esbuild] -DNODE=node -DHELP_DIR=...
#       -P AssembleSite.cmake
# Lays the site out afresh in OUT, then writes the service worker with the
# list of every file it keeps, each with its SHA-256, and a version taken
# from their contents, so that any change to any file installs a new worker
# and a new cache, and the worker keeps no file that is not this version's.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT} ${OUT}/icons ${OUT}/help)

file(GLOB page_files ${SOURCE}/*.html ${SOURCE}/*.css ${SOURCE}/*.js ${SOURCE}/*.webmanifest)
file(COPY ${page_files} DESTINATION ${OUT})
file(COPY ${CORE_DIR}/core.js ${CORE_DIR}/ostraven-form-core.mjs ${CORE_DIR}/ostraven-form-core.wasm
          ${CORE_DIR}/ostraven-core.mjs ${CORE_DIR}/ostraven-core.wasm
          ${CORE_DIR}/GeographicLib-LICENSE.txt
     DESTINATION ${OUT})
file(COPY ${TEMPLATES} DESTINATION ${OUT})

file(COPY_FILE ${ICON_DIR}/ostraven.svg ${OUT}/icons/ostraven.svg)
foreach(size 16 32)
  file(COPY_FILE ${ICON_DIR}/hicolor/${size}x${size}/apps/ostraven.png
       ${OUT}/icons/ostraven-${size}.png)
endforeach()
file(GLOB web_icons ${WEB_ICON_DIR}/*.png)
file(COPY ${web_icons} DESTINATION ${OUT}/icons)

# One module for the page instead of main.js and the modules it imports. The
# core's node branch names node's own modules, which a browser never loads.
# The Pointing window is a module of its own, and so is the pointing core,
# both loaded when the window first opens.
if(ESBUILD)
  foreach(module main pointing-window)
    set(external --external:./pointing-window.js)
    if(module STREQUAL "pointing-window")
      set(external)
    endif()
    execute_process(
      COMMAND ${ESBUILD} ${OUT}/${module}.js --bundle --format=esm --minify --log-level=warning
              --external:node:* --external:fs --external:path --external:module --external:url
              ${external} --outfile=${OUT}/${module}.js.bundle
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "esbuild could not bundle the page's modules (${module}.js)")
    endif()
  endforeach()
  # Every other module is in the bundles now.
  file(GLOB modules ${OUT}/*.js ${OUT}/*.mjs)
  list(REMOVE_ITEM modules ${OUT}/ostraven-core.mjs)
  file(REMOVE ${modules})
  file(RENAME ${OUT}/main.js.bundle ${OUT}/main.js)
  file(RENAME ${OUT}/pointing-window.js.bundle ${OUT}/pointing-window.js)
  file(READ ${OUT}/index.html page)
  string(REGEX REPLACE "<link rel=\"modulepreload\" href=\"[^\"]*\">\n" "" page "${page}")
  file(WRITE ${OUT}/index.html "${page}")
  # And then into the page itself.
  execute_process(COMMAND ${NODE} ${SOURCE}/../tools/inline-page.mjs ${OUT} ${CORE_DIR} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The page could not take in its files")
  endif()
endif()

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
  string(APPEND entries "  \"./${f}\": \"${hash}\",\n")
  if(f STREQUAL "index.html")
    set(page_hash ${hash})
  endif()
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING ${digest} 0 16 SITE_VERSION)
# The scope itself stands for index.html; the worker cannot hold its own
# digest.
set(SITE_FILES "{\n  \"./\": \"${page_hash}\",\n${entries}  \"./sw.js\": null\n}")
configure_file(${SOURCE}/sw.js.in ${OUT}/sw.js @ONLY)
