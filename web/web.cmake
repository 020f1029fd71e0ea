# The web page: the game on the browser back end, with its data set and page files, as one
# static site in ZIMBROOK_WEB_SITE. Configured through the "web" preset (scripts/web.sh).
set(ZIMBROOK_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web page's files go")
set(ZIMBROOK_XTERM_DIR "" CACHE PATH "The npm package @xterm/xterm, copied into the site")
if(NOT EXISTS ${ZIMBROOK_XTERM_DIR}/lib/xterm.js)
  message(FATAL_ERROR "ZIMBROOK_XTERM_DIR must name the @xterm/xterm package (scripts/web.sh fetches it)")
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
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZIMBROOK_XTERM_DIR}/lib/xterm.js
          ${ZIMBROOK_XTERM_DIR}/css/xterm.css ${ZIMBROOK_WEB_SITE}/vendor
  DEPENDS ${web_page_files}
  COMMENT "Copying the page files")
