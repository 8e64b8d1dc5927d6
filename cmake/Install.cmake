# Installs the SDK as a CMake package (find_package(QuorvelSDK) -> Quorvel::sdk)
# and as a pkg-config module (quorvel-sdk).
include(CMakePackageConfigHelpers)

install(TARGETS sdk EXPORT QuorvelSDKTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/quorvel DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(QUORVEL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QuorvelSDK)
install(EXPORT QuorvelSDKTargets NAMESPACE Quorvel:: FILE QuorvelSDKTargets.cmake DESTINATION ${QUORVEL_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuorvelSDKConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuorvelSDKConfig.cmake INSTALL_DESTINATION ${QUORVEL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorvelSDKConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorvelSDKConfig.cmake ${PROJECT_BINARY_DIR}/QuorvelSDKConfigVersion.cmake
  DESTINATION ${QUORVEL_CMAKE_DIR})

configure_file(${PROJECT_SOURCE_DIR}/cmake/quorvel-sdk.pc.in ${PROJECT_BINARY_DIR}/quorvel-sdk.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorvel-sdk.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
