// A module with a value of each thread's own. Opened after the process started, it has its values in
// blocks that the C library allocates for each thread as the thread first reads its value.

extern "C" __attribute__((visibility("default"))) long* OrvakTestThreadLocalValue()
{
    static thread_local long value = 0;
    return &value;
}
