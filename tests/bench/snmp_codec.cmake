# The comparison runs against net-snmp's own library (benchmark only).
target_link_libraries(bench_snmp_codec PRIVATE netsnmp)
