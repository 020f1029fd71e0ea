# The web page: the game on the browser back end, with its data set and page files, as one
# static site in ZIMBROOK_WEB_SITE. Configured through the "web" preset, on its own or by
# scripts/web.sh.
set(ZIMBROOK_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web page's files go")
# xterm.js draws the page's text screen, and its WebGL renderer does where a graphics
# processor draws: the versions below, released together, fetched with npm into this tree
# unless ZIMBROOK_XTERM_DIR names a copy of @xterm/xterm with @xterm/addon-webgl beside it.
set(zimbrook_xterm_version 5.5.0)
set(zimbrook_xterm_webgl_version 0.18.0)
set(ZIMBROOK_XTERM_DIR "" CACHE PATH
    "The npm package @xterm/xterm, @xterm/addon-webgl beside it, copied into the site (empty: npm fetches them)")
function(npm_package_version dir out)
  set(found "")
  if(EXISTS ${dir}/package.json)
    file(READ ${dir}/package.json package)
    string(JSON found ERROR_VARIABLE json_error GET "${package}" version)
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
set(xterm_dir ${ZIMBROOK_XTERM_DIR})
if(NOT xterm_dir)
  set(xterm_npm_dir ${CMAKE_BINARY_DIR}/npm)
  set(xterm_dir ${xterm_npm_dir}/node_modules/@xterm/xterm)
  npm_package_version(${xterm_dir} xterm_found)
  npm_package_version(${xterm_dir}/../addon-webgl webgl_found)
  if(NOT xterm_found STREQUAL zimbrook_xterm_version OR
     NOT webgl_found STREQUAL zimbrook_xterm_webgl_version)
    find_program(ZIMBROOK_NPM npm)
    if(NOT ZIMBROOK_NPM)
      message(FATAL_ERROR "The web page needs npm to fetch xterm.js (sudo apt-get install npm, "
                          "or bash scripts/web.sh), or ZIMBROOK_XTERM_DIR naming @xterm/xterm")
    endif()
    message(STATUS "Fetching @xterm/xterm@${zimbrook_xterm_version} and its WebGL renderer with npm")
    file(MAKE_DIRECTORY ${xterm_npm_dir})
    execute_process(COMMAND ${ZIMBROOK_NPM} install --prefix ${xterm_npm_dir} --no-save --no-audit
                            --no-fund @xterm/xterm@${zimbrook_xterm_version}
                            @xterm/addon-webgl@${zimbrook_xterm_webgl_version}
                    RESULT_VARIABLE xterm_fetch)
    if(xterm_fetch)
      message(FATAL_ERROR "npm could not fetch @xterm/xterm@${zimbrook_xterm_version} and "
                          "@xterm/addon-webgl@${zimbrook_xterm_webgl_version}")
    endif()
  endif()
endif()
set(xterm_webgl_js ${xterm_dir}/../addon-webgl/lib/addon-webgl.js)
if(NOT EXISTS ${xterm_dir}/lib/xterm.js OR NOT EXISTS ${xterm_webgl_js})
  message(FATAL_ERROR "${xterm_dir} holds no lib/xterm.js, or has no addon-webgl beside it: "
                      "ZIMBROOK_XTERM_DIR must name @xterm/xterm")
endif()

file(GLOB web_backend_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/*.cpp)
add_executable(zimbrook ${PROJECT_SOURCE_DIR}/src/web_main.cpp ${web_backend_sources})
target_link_libraries(zimbrook PRIVATE zb_shell)
set_target_properties(zimbrook PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${ZIMBROOK_WEB_SITE})

# Only files with names the game can open are preloaded.
file(GLOB web_data CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
list(FILTER web_data INCLUDE REGEX "/[A-Z0-9_]+(\\.[A-Z0-9_]+)?$")
set(web_preload)
foreach(file ${web_data})
  get_filename_component(name ${file} NAME)
  list(APPEND web_preload "SHELL:--preload-file ${file}@/data/${name}")
endforeach()

set(web_pre_js ${PROJECT_SOURCE_DIR}/src/platform/web/backend.js)
set(web_js_library ${PROJECT_SOURCE_DIR}/src/platform/web/library.js)
target_link_options(zimbrook PRIVATE
  -fexceptions
  # The game's key waits and pauses give the browser its turn.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8
  -lidbfs.js
  "SHELL:--pre-js ${web_pre_js}"
  "SHELL:--js-library ${web_js_library}"
  ${web_preload})
set_property(TARGET zimbrook APPEND PROPERTY LINK_DEPENDS ${web_pre_js} ${web_js_library} ${web_data})

file(GLOB web_page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.html
     ${PROJECT_SOURCE_DIR}/web/*.js ${PROJECT_SOURCE_DIR}/web/*.css ${PROJECT_SOURCE_DIR}/web/*.svg)
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZIMBROOK_WEB_SITE}/vendor
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_page_files} ${ZIMBROOK_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${xterm_dir}/lib/xterm.js
          ${xterm_dir}/css/xterm.css ${xterm_webgl_js} ${ZIMBROOK_WEB_SITE}/vendor
  DEPENDS ${web_page_files}
  COMMENT "Copying the page files")
