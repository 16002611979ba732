# The browser edition as a target of the main build: the engine (web/CMakeLists.txt, compiled with
# Emscripten in a build of its own), then the page around it (web/tools/build_page.py, which
# bundles web/src with esbuild). Included by the top-level CMakeLists.txt; built by a plain
# `cmake --build` whenever Emscripten and esbuild are installed, and again whenever one of its inputs
# changes, so the browser tests never run on a stale page.
find_program(BAHNWENDER_EMCMAKE emcmake)
find_program(BAHNWENDER_ESBUILD esbuild)
option(BAHNWENDER_BUILD_WEB "Build the browser edition (needs Emscripten and esbuild)" ON)
set(BAHNWENDER_WEB_DIR "${PROJECT_SOURCE_DIR}/build-web" CACHE PATH "Where the browser edition is written")

if(NOT BAHNWENDER_BUILD_WEB)
    return()
endif()
find_program(BAHNWENDER_NPM npm)
if(NOT BAHNWENDER_EMCMAKE OR NOT BAHNWENDER_ESBUILD OR NOT BAHNWENDER_NPM)
    message(STATUS "Browser edition not built: scripts/install-deps.sh installs Emscripten, esbuild and npm")
    return()
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
include(ExternalProject)
set(web ${PROJECT_SOURCE_DIR}/web)
set(engine_dir ${BAHNWENDER_WEB_DIR}/core)
set(engine ${engine_dir}/bahnwender-engine.js)
# Debian's Emscripten runs its tools with the system's node, which looks for its modules here.
set(emscripten_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
# Built every time, which costs a look at its dependencies: the engine's own build knows them (sim/,
# data/, web/core/).
ExternalProject_Add(bahnwender-engine
    SOURCE_DIR ${web}
    BINARY_DIR ${engine_dir}
    CONFIGURE_COMMAND ${emscripten_env} ${BAHNWENDER_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
                      -DCMAKE_BUILD_TYPE=Release
    BUILD_COMMAND ${emscripten_env} ${CMAKE_COMMAND} --build <BINARY_DIR>
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${engine}
    USES_TERMINAL_BUILD ON
)

# The page bundles the library web/package-lock.json pins (the QR code's); npm
# puts them, with the test tools, into web/node_modules once for each change of the lock.
set(page_libraries ${CMAKE_CURRENT_BINARY_DIR}/web-libraries.stamp)
add_custom_command(
    OUTPUT ${page_libraries}
    COMMAND ${CMAKE_COMMAND} -E env PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
            ${BAHNWENDER_NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
    COMMAND ${CMAKE_COMMAND} -E touch ${page_libraries}
    DEPENDS ${web}/package.json ${web}/package-lock.json
    WORKING_DIRECTORY ${web}
    COMMENT "Installing the page's libraries (web/package-lock.json)"
    VERBATIM
)
file(GLOB page_modules CONFIGURE_DEPENDS ${web}/src/*.js)
file(GLOB page_icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/icons/png/*.png)
set(page ${BAHNWENDER_WEB_DIR}/bahnwender.html)
add_custom_command(
    OUTPUT ${page} ${BAHNWENDER_WEB_DIR}/sw.js ${BAHNWENDER_WEB_DIR}/manifest.webmanifest
           ${BAHNWENDER_WEB_DIR}/content-security-policy.txt
    COMMAND Python3::Interpreter ${web}/tools/build_page.py --engine ${engine} --version ${PROJECT_VERSION}
            --out ${BAHNWENDER_WEB_DIR}
            --work ${CMAKE_CURRENT_BINARY_DIR}/web-page --esbuild ${BAHNWENDER_ESBUILD}
    # The header a school server may send to allow this page and nothing else (see README).
    COMMAND Python3::Interpreter ${web}/tools/content_security_policy.py ${page}
            ${BAHNWENDER_WEB_DIR}/content-security-policy.txt
    DEPENDS bahnwender-engine ${engine} ${page_modules} ${page_icons} ${page_libraries}
            ${web}/page.html ${web}/style.css ${web}/sw.js ${web}/tools/build_page.py
            ${web}/tools/content_security_policy.py
            ${PROJECT_SOURCE_DIR}/ui/Unit1.ui ${PROJECT_SOURCE_DIR}/packaging/icons/bahnwender.svg
            ${BAHNWENDER_DATA_DIR}/de.json ${BAHNWENDER_DATA_DIR}/look.json ${BAHNWENDER_DATA_DIR}/generate.py
            # where the version is set
            ${PROJECT_SOURCE_DIR}/CMakeLists.txt
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Putting the browser edition together: ${page}"
    VERBATIM
)
add_custom_target(bahnwender-page ALL DEPENDS ${page})
