find_package(CURL REQUIRED)
target_link_libraries(engine PUBLIC CURL::libcurl)
