# Copies the page into the site folder next to the program, and the lesson files of
# examples/ beside their list (examples/index.json, built before), and writes
# site-build.js: the build's name (from the contents of every file) and the list of the
# site's files, which the service worker keeps for use offline. Lesson files always come
# from the network, so of examples/ only its list is among them.
#   cmake -DSOURCE=web -DSITE=build-web/site -DEXAMPLES=examples -P web_site.cmake
set(page_files index.html page.css page.js manifest.webmanifest service-worker.js)
# Built, not copied: the program, the page's constants, the icons and the list of the
# site's lesson files (the list is kept offline, the files are not).
set(built_files smith-tutor.js smith-tutor.wasm page-constants.js icon.svg icon-192.png
                icon-512.png icon-maskable-512.png apple-touch-icon.png examples/index.json)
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
file(GLOB example_files ${EXAMPLES}/*.toml ${EXAMPLES}/*.s1p)
file(COPY ${example_files} DESTINATION ${SITE}/examples)
string(SHA256 digest "${digest_input}")
string(SUBSTRING ${digest} 0 16 version)
# The worker is not a file it keeps: the browser fetches it itself.
list(REMOVE_ITEM page_files service-worker.js)
list(APPEND page_files ${built_files})
list(JOIN page_files "', '" files)
file(WRITE ${SITE}/site-build.js
     "// Written by the build: this build's name and the files the service worker keeps.\n"
     "self.SITE_BUILD = Object.freeze({ version: '${version}', files: ['./', '${files}'] });\n")
