# libcurl's headers only: the library itself is opened on the first request (curl_library.cpp).
find_package(CURL REQUIRED)
target_include_directories(engine PUBLIC ${CURL_INCLUDE_DIRS})
target_link_libraries(engine PUBLIC ${CMAKE_DL_LIBS})
