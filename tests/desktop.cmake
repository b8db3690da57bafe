# Desktop area: the GL renderer offscreen (skips where no ES 2 context can be made) and the
# SDL host's pieces (no window needed). Built only where the libraries were found.
if(TARGET gles_renderer)
  towerdef_add_tests(desktop_tests desktop desktop LIBS gles_renderer headless_host engine)
endif()
if(TARGET desktop_host)
  towerdef_add_tests(desktop_host_tests desktop desktop_host LIBS desktop_host headless_host engine)
endif()
