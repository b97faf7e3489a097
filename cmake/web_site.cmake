# Copies the page into the site folder next to the program, and gives the service worker
# the list of the site's files and a cache named after their contents.
#   cmake -DSOURCE=web -DSITE=build-web/site -P web_site.cmake
set(page_files index.html page.css page.js manifest.webmanifest)
# Built, not copied: the program and the icon (the product's picture).
set(built_files smith-tutor.js smith-tutor.wasm icon.svg)
set(digest_input "")
foreach(name ${page_files})
    file(COPY ${SOURCE}/${name} DESTINATION ${SITE})
    file(SHA256 ${SOURCE}/${name} file_digest)
    string(APPEND digest_input ${file_digest})
endforeach()
foreach(name ${built_files})
    file(SHA256 ${SITE}/${name} file_digest)
    string(APPEND digest_input ${file_digest})
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING ${digest} 0 16 SITE_VERSION)
# Everything the service worker keeps for use offline.
list(APPEND page_files ${built_files})
list(JOIN page_files "', '" SITE_FILES)
set(SITE_FILES "'${SITE_FILES}'")
configure_file(${SOURCE}/service-worker.js ${SITE}/service-worker.js @ONLY)
