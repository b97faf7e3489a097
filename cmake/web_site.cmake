# Copies the page into the site folder next to the program and names the service
# worker's cache after the program's and the page's contents.
#   cmake -DSOURCE=web -DSITE=build-web/site -P web_site.cmake
set(page_files index.html page.css page.js manifest.webmanifest icon.svg)
set(digest_input "")
foreach(name ${page_files})
    file(COPY ${SOURCE}/${name} DESTINATION ${SITE})
    file(SHA256 ${SOURCE}/${name} file_digest)
    string(APPEND digest_input ${file_digest})
endforeach()
foreach(name smith-tutor.js smith-tutor.wasm)
    file(SHA256 ${SITE}/${name} file_digest)
    string(APPEND digest_input ${file_digest})
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING ${digest} 0 16 SITE_VERSION)
configure_file(${SOURCE}/service-worker.js ${SITE}/service-worker.js @ONLY)
