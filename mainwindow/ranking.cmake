# The ranking: its entries and order, the ranking file, and filling the
# game-over panel's list. Included by this folder's CMakeLists.txt.
add_library(ranking STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CommaText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankDate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankFileDisk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ranking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankView.cpp)
target_include_directories(ranking PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(ranking PUBLIC Qt6::Core Qt6::Widgets)
