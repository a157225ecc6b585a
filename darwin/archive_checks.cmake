# The checks of the Mach-O archive (ctest in the darwin tree) and the package a Mac links the
# dylib from: build/darwin/KZRIORegistry-darwin-i386.tar.gz.
set(KZR_IMPORTS_LIST ${CMAKE_CURRENT_SOURCE_DIR}/macos-10.7-imports.txt)
foreach(check exports imports weak)
  add_test(NAME darwin.${check}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_symbols.sh ${check} $<TARGET_FILE:KZRIORegistry> ${KZR_IMPORTS_LIST})
  set_tests_properties(darwin.${check} PROPERTIES LABELS darwin ENVIRONMENT NM=${KZR_DARWIN_NM})
endforeach()

# The package: the archive, the exported-symbols list, the link command and a README.
set(KZR_PACKAGE_NAME KZRIORegistry-darwin-i386)
set(KZR_PACKAGE_DIR ${CMAKE_CURRENT_BINARY_DIR}/${KZR_PACKAGE_NAME})
set(KZR_PACKAGE ${CMAKE_BINARY_DIR}/${KZR_PACKAGE_NAME}.tar.gz)
list(TRANSFORM KZR_FRAMEWORKS PREPEND "-framework " OUTPUT_VARIABLE KZR_FRAMEWORK_FLAGS)
list(JOIN KZR_FRAMEWORK_FLAGS " " KZR_FRAMEWORK_FLAGS)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/link-dylib.sh.in ${CMAKE_CURRENT_BINARY_DIR}/link-dylib.sh @ONLY)
add_custom_command(
  OUTPUT ${KZR_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KZR_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KZR_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:KZRIORegistry> ${KZR_EXPORTED_SYMBOLS} ${KZR_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/package-README.txt ${KZR_PACKAGE_DIR}/README.txt
  COMMAND install -m 755 ${CMAKE_CURRENT_BINARY_DIR}/link-dylib.sh ${KZR_PACKAGE_DIR}/link-dylib.sh
  COMMAND ${CMAKE_COMMAND} -E tar czf ${KZR_PACKAGE} --mtime=2011-07-20 -- ${KZR_PACKAGE_NAME}
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS KZRIORegistry ${KZR_EXPORTED_SYMBOLS} ${CMAKE_CURRENT_SOURCE_DIR}/package-README.txt
          ${CMAKE_CURRENT_BINARY_DIR}/link-dylib.sh
  COMMENT "Packing ${KZR_PACKAGE_NAME}.tar.gz")
add_custom_target(darwin_package ALL DEPENDS ${KZR_PACKAGE})

add_test(NAME darwin.package
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_package.sh ${KZR_PACKAGE} $<TARGET_FILE:KZRIORegistry>)
set_tests_properties(darwin.package PROPERTIES LABELS darwin)
