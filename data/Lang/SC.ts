<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<!-- The project's own string table; the ids are the program's string ids. -->
<context>
    <name></name>
    <message id="100">
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>OLE 初始化失败。请确认 OLE 程序库的版本正确。</translation>
    </message>
    <message id="101">
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message id="102">
        <source>MSM toolbar</source>
        <translation>MSM 工具栏</translation>
    </message>
    <message id="104">
        <source>API libraries</source>
        <translation>应用函数库</translation>
    </message>
    <message id="105">
        <source>Set cycle time (1~1600) ms</source>
        <translation>设置周期时间(1~1600)ms</translation>
    </message>
    <message id="106">
        <source>Ladder toolbar</source>
        <translation>梯形图工具栏</translation>
    </message>
    <message id="107">
        <source>Dockable panes</source>
        <translation>停靠窗格</translation>
    </message>
    <message id="108">
        <source>Communication monitor</source>
        <translation>通信监视</translation>
    </message>
    <message id="112">
        <source>Ladder device toolbar</source>
        <translation>梯形图装置工具栏</translation>
    </message>
    <message id="116">
        <source>Normally open,contact A</source>
        <translation>常开触点 A</translation>
    </message>
    <message id="117">
        <source>Normally close,contact B</source>
        <translation>常闭触点 B</translation>
    </message>
    <message id="118">
        <source>Rising-edge trigger switch</source>
        <translation>上升沿触发开关</translation>
    </message>
    <message id="119">
        <source>Falling-edge trigger switch</source>
        <translation>下降沿触发开关</translation>
    </message>
    <message id="120">
        <source>Output coil</source>
        <translation>输出线圈</translation>
    </message>
    <message id="121">
        <source>Output inverse coil</source>
        <translation>输出反相线圈</translation>
    </message>
    <message id="33543">
        <source>Set output</source>
        <translation>设定输出</translation>
    </message>
    <message id="33544">
        <source>Reset output</source>
        <translation>复归输出</translation>
    </message>
    <message id="33545">
        <source>Rising-edge pulse output</source>
        <translation>上升沿脉冲输出</translation>
    </message>
    <message id="33546">
        <source>Falling-edge pulse output</source>
        <translation>下降沿脉冲输出</translation>
    </message>
    <message id="33547">
        <source>Inverted output</source>
        <translation>反相输出</translation>
    </message>
    <message id="33551">
        <source>100 ms timer</source>
        <translation>100ms计时器</translation>
    </message>
    <message id="33550">
        <source>10 ms timer</source>
        <translation>10ms计时器</translation>
    </message>
    <message id="33552">
        <source>Up counter</source>
        <translation>加计数器</translation>
    </message>
    <message id="33553">
        <source>Down counter</source>
        <translation>减计数器</translation>
    </message>
    <message id="33554">
        <source>Clock counter</source>
        <translation>时钟计数器</translation>
    </message>
    <message id="33748">
        <source>32-bit greater</source>
        <translation>32位大于</translation>
    </message>
    <message id="33749">
        <source>32-bit less</source>
        <translation>32位小于</translation>
    </message>
    <message id="33750">
        <source>32-bit equal</source>
        <translation>32位等于</translation>
    </message>
    <message id="33751">
        <source>32-bit not equal</source>
        <translation>32位不等于</translation>
    </message>
    <message id="33752">
        <source>32-bit greater or equal</source>
        <translation>32位大于等于</translation>
    </message>
    <message id="33753">
        <source>32-bit less or equal</source>
        <translation>32位小于等于</translation>
    </message>
    <message id="122">
        <source>Enter command:</source>
        <translation>输入命令:</translation>
    </message>
    <message id="123">
        <source>Enter comment:</source>
        <translation>输入注释:</translation>
    </message>
    <message id="124">
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message id="125">
        <source>Customize...</source>
        <translation>自定义...</translation>
    </message>
    <message id="126">
        <source>Same name, different content </source>
        <translation>指令同名内容相异 </translation>
    </message>
    <message id="127">
        <source>The library does not exist or has no such API</source>
        <translation>函数库不存在或函数库不存在此API</translation>
    </message>
    <message id="129">
        <source>Switch to edit mode</source>
        <translation>切换成编辑模式</translation>
    </message>
    <message id="131">
        <source>Switch to use mode</source>
        <translation>切换成使用模式</translation>
    </message>
    <message id="132">
        <source>Windows...</source>
        <translation>窗口(&amp;W)...</translation>
    </message>
    <message id="133">
        <source>File name</source>
        <translation>文件名称</translation>
    </message>
    <message id="134">
        <source>Number of POUs</source>
        <translation>程序单元个数</translation>
    </message>
    <message id="135">
        <source>Comment</source>
        <translation>注释</translation>
    </message>
    <message id="137">
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message id="144">
        <source>Set cycle time</source>
        <translation>设置周期时间</translation>
    </message>
    <message id="145">
        <source>Global symbols</source>
        <translation>全局符号</translation>
    </message>
    <message id="146">
        <source>Debug POU</source>
        <translation>调试程序单元</translation>
    </message>
    <message id="147">
        <source>Comment table</source>
        <translation>注释表</translation>
    </message>
    <message id="148">
        <source>Partition sizes</source>
        <translation>分区大小调整</translation>
    </message>
    <message id="149">
        <source>Tasks</source>
        <translation>任务</translation>
    </message>
    <message id="150">
        <source>Initial program [Task_0]</source>
        <translation>初始化程序 [任务_0]</translation>
    </message>
    <message id="151">
        <source>Task_0 [PLC-cyclic</source>
        <translation>任务_0 [PLC-周期性</translation>
    </message>
    <message id="152">
        <source>Task_1 [Motion-cyclic</source>
        <translation>任务_1 [Motion-周期性</translation>
    </message>
    <message id="153">
        <source>Task_2 [Motion-cyclic</source>
        <translation>任务_2 [Motion-周期性</translation>
    </message>
    <message id="154">
        <source>Task_3 [Motion-cyclic</source>
        <translation>任务_3 [Motion-周期性</translation>
    </message>
    <message id="155">
        <source>Task_1 [Motion-triggered]</source>
        <translation>任务_1 [Motion-动态触发]</translation>
    </message>
    <message id="156">
        <source>Task_2 [Motion-triggered]</source>
        <translation>任务_2 [Motion-动态触发]</translation>
    </message>
    <message id="158">
        <source>Task_3 [Motion-triggered]</source>
        <translation>任务_3 [Motion-动态触发]</translation>
    </message>
    <message id="159">
        <source>Task_background [PLC-background]</source>
        <translation>任务_背景 [PLC-背景]</translation>
    </message>
    <message id="160">
        <source>POUs waiting for a trigger</source>
        <translation>待触发程序单元</translation>
    </message>
    <message id="161">
        <source>API</source>
        <translation>应用指令</translation>
    </message>
    <message id="162">
        <source>Change to Motion-triggered</source>
        <translation>换成Motion-动态触发</translation>
    </message>
    <message id="163">
        <source>Change to Motion-cyclic</source>
        <translation>换成Motion-周期性</translation>
    </message>
    <message id="165">
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message id="166">
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message id="167">
        <source>Program compile failed</source>
        <translation>程序编译失败</translation>
    </message>
    <message id="169">
        <source>The program last edited was not closed normally. Continue the last edit?</source>
        <translation>上次编辑的程序未正常关闭,是否继续上次的编辑?</translation>
    </message>
    <message id="170">
        <source>Fixed address table</source>
        <translation>固定地址表</translation>
    </message>
    <message id="171">
        <source>Value</source>
        <translation>数值</translation>
    </message>
    <message id="172">
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message id="173">
        <source>Data type</source>
        <translation>数据类型</translation>
    </message>
    <message id="177">
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message id="180">
        <source>Open file</source>
        <translation>打开文件</translation>
    </message>
    <message id="189">
        <source>Wrong number of input parameters</source>
        <translation>输入参数个数错误</translation>
    </message>
    <message id="190">
        <source>Wrong number of output parameters</source>
        <translation>输出参数个数错误</translation>
    </message>
    <message id="191">
        <source>Wrong number of in-out parameters</source>
        <translation>输出入参数个数错误</translation>
    </message>
    <message id="192">
        <source>No valid data to write</source>
        <translation>没有正确的数据可供写入</translation>
    </message>
    <message id="193">
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message id="194">
        <source>Not in edit mode</source>
        <translation>并非编辑模式</translation>
    </message>
    <message id="196">
        <source>Name already used</source>
        <translation>名称重复</translation>
    </message>
    <message id="197">
        <source>Help(Ctrl+H)</source>
        <translation>帮助(Ctrl+H)</translation>
    </message>
    <message id="198">
        <source>System objects</source>
        <translation>系统对象</translation>
    </message>
    <message id="199">
        <source>This action stops the PLC program. Continue?</source>
        <translation>此动作需停止PLC运行,确定吗?</translation>
    </message>
    <message id="200">
        <source>Actual acceleration/deceleration out of range, download failed</source>
        <translation>实际加速/减速超出范围,下载失败</translation>
    </message>
    <message id="201">
        <source>P2-47=0: Auto resonance suppression - fixed</source>
        <translation>P2-47=0: 自动共振抑制模式-固定</translation>
    </message>
    <message id="202">
        <source>P2-47=1: Auto resonance suppression - fixed after suppression</source>
        <translation>P2-47=1: 自动共振抑制模式-抑振后自动固定</translation>
    </message>
    <message id="203">
        <source>P2-47=2: Auto resonance suppression - continuous</source>
        <translation>P2-47=2: 自动共振抑制模式-持续自动抑振</translation>
    </message>
    <message id="204">
        <source>Instruction decoding error</source>
        <translation>指令解码错误</translation>
    </message>
    <message id="205">
        <source>Wrong task number</source>
        <translation>Task号码错误</translation>
    </message>
    <message id="206">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="207">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="208">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="209">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="210">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="211">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="212">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="213">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="214">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="215">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="216">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="217">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="218">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="219">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="220">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="221">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="222">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="223">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="224">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="225">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="226">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="227">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="228">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="229">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="230">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="232">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="233">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="234">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="235">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="236">
        <source>Entered Q-STOP</source>
        <translation>进入 Q-STOP 状态</translation>
    </message>
    <message id="237">
        <source>An unknown error occurred</source>
        <translation>发生未知错误</translation>
    </message>
    <message id="238">
        <source>Slave</source>
        <translation>从站</translation>
    </message>
    <message id="239">
        <source>Slave (scan failed)</source>
        <translation>从站(扫描失败)</translation>
    </message>
    <message id="34090">
        <source>Slave (scan cancelled)</source>
        <translation>从站(扫描取消)</translation>
    </message>
    <message id="34740">
        <source>The project is protected by a password: it was not opened.</source>
        <translation>项目受密码保护: 未打开.</translation>
    </message>
    <message id="34741">
        <source>The project %1 is open in another Movik (process %2 on %3).
Open it read-only? A project open read-only cannot be saved under its name.</source>
        <translation>项目 %1 已在另一个 Movik 中打开 (进程 %2, 计算机 %3).
以只读方式打开? 只读打开的项目无法以原名称保存.</translation>
    </message>
    <message id="34742">
        <source>The project %1 is open read-only: another Movik has it open.
Save it under another name?</source>
        <translation>项目 %1 为只读: 另一个 Movik 已打开它.
以其他名称保存?</translation>
    </message>
    <message id="34743">
        <source>The file %1 is open in another Movik (process %2 on %3): nothing was saved.</source>
        <translation>文件 %1 已在另一个 Movik 中打开 (进程 %2, 计算机 %3): 未保存.</translation>
    </message>
    <message id="34744">
        <source>The project %1 is open read-only: it is not saved to its file.</source>
        <translation>项目 %1 以只读方式打开: 不会保存到其文件.</translation>
    </message>
    <message id="240">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="241">
        <source>The passwords do not match</source>
        <translation>密码不一致</translation>
    </message>
    <message id="242">
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message id="243">
        <source>Wrong password, please enter it again!</source>
        <translation>密码比对错误,请重新输入密码!</translation>
    </message>
    <message id="244">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="245">
        <source>Task already running</source>
        <translation>Task已经执行</translation>
    </message>
    <message id="246">
        <source>Task not running</source>
        <translation>Task非执行状态</translation>
    </message>
    <message id="247">
        <source>Task switch or timing error</source>
        <translation>Task 切换或时序错误</translation>
    </message>
    <message id="248">
        <source>Task switch or timing error</source>
        <translation>Task 切换或时序错误</translation>
    </message>
    <message id="249">
        <source>Scan cycle time-out</source>
        <translation>执行周期逾时</translation>
    </message>
    <message id="250">
        <source>Task switch or timing error</source>
        <translation>Task 切换或时序错误</translation>
    </message>
    <message id="251">
        <source>Task switch or timing error</source>
        <translation>Task 切换或时序错误</translation>
    </message>
    <message id="252">
        <source>Task switch or timing error</source>
        <translation>Task 切换或时序错误</translation>
    </message>
    <message id="253">
        <source>Use the program's default path</source>
        <translation>使用程序默认路径</translation>
    </message>
    <message id="254">
        <source>Use a custom path</source>
        <translation>使用自定义路径</translation>
    </message>
    <message id="255">
        <source>Search(Ctrl+F)</source>
        <translation>搜索(Ctrl+F)</translation>
    </message>
    <message id="256">
        <source>Parameter description</source>
        <translation>参数说明</translation>
    </message>
    <message id="257">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="258">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="259">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="260">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="261">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="262">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="263">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="264">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="265">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="266">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="267">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="268">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="269">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="270">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="271">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="272">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="273">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="274">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="275">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="276">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="277">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="278">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="279">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="280">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="281">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="282">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="283">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="284">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="285">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="286">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="287">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="288">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="289">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="290">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="291">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="292">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="293">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="294">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="295">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="296">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="297">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="298">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="299">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="300">
        <source>Build</source>
        <translation>编译</translation>
    </message>
    <message id="302">
        <source>API library comparison</source>
        <translation>应用函数库比较</translation>
    </message>
    <message id="303">
        <source>Library comparison</source>
        <translation>函数库比较</translation>
    </message>
    <message id="304">
        <source>Library A</source>
        <translation>函数库A</translation>
    </message>
    <message id="305">
        <source>Ladder</source>
        <translation>梯形图</translation>
    </message>
    <message id="306">
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message id="307">
        <source>Library B</source>
        <translation>函数库B</translation>
    </message>
    <message id="308">
        <source>A+</source>
        <translation>A+</translation>
    </message>
    <message id="309">
        <source>B+</source>
        <translation>B+</translation>
    </message>
    <message id="310">
        <source>A_Conflict</source>
        <translation>A_Conflict</translation>
    </message>
    <message id="311">
        <source>B_Conflict</source>
        <translation>B_Conflict</translation>
    </message>
    <message id="33723">
        <source>Compare libraries A and B</source>
        <translation>比较AB函数库</translation>
    </message>
    <message id="33720">
        <source>Specify path</source>
        <translation>指定路径</translation>
    </message>
    <message id="33504">
        <source>Save</source>
        <translation>存档</translation>
    </message>
    <message id="312">
        <source>Set value</source>
        <translation>设值</translation>
    </message>
    <message id="313">
        <source>Scope</source>
        <translation>示波器</translation>
    </message>
    <message id="315">
        <source>Parameter editor</source>
        <translation>参数编辑器</translation>
    </message>
    <message id="317">
        <source>E-CAM</source>
        <translation>E-CAM</translation>
    </message>
    <message id="318">
        <source>Status monitor</source>
        <translation>状态监视</translation>
    </message>
    <message id="319">
        <source>High-speed position capture/compare</source>
        <translation>高速位置抓取/比较</translation>
    </message>
    <message id="320">
        <source>Tuning</source>
        <translation>调机</translation>
    </message>
    <message id="376">
        <source>Stack overflow !!</source>
        <translation>Stack overflow !!</translation>
    </message>
    <message id="377">
        <source>Only be Controlled by Master</source>
        <translation>Only be Controlled by Master</translation>
    </message>
    <message id="378">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="379">
        <source>Cmd buffer full when Motion Cmd Run in PLC task </source>
        <translation>Cmd buffer full when Motion Cmd Run in PLC task </translation>
    </message>
    <message id="380">
        <source> IDX not Defined !</source>
        <translation> IDX not Defined !</translation>
    </message>
    <message id="381">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="382">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="383">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="384">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="385">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="386">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 错误</translation>
    </message>
    <message id="387">
        <source>Comm. Time-Out : 2nd priority ... (Shown by Drv:AL.020)</source>
        <translation>Comm. Time-Out : 2nd priority ... (Shown by Drv:AL.020)</translation>
    </message>
    <message id="443">
        <source>Count references</source>
        <translation>计算引用次数</translation>
    </message>
    <message id="444">
        <source>Hide built-in symbols</source>
        <translation>隐藏内置符号</translation>
    </message>
    <message id="445">
        <source>Show built-in symbols</source>
        <translation>显示内置符号</translation>
    </message>
    <message id="446">
        <source>Local symbols</source>
        <translation>局部符号</translation>
    </message>
    <message id="447">
        <source>Libraries used by the project conflict with the versions on this system and are marked with *.
The build uses the project's marked libraries.
Saving also keeps the marked libraries.
Right-click a conflicting library to remove the * and use the system's version.</source>
        <translation>项目使用到的函数库与系统上的函数库版本有冲突并标示为*号.
编译将使用旧项目*号函数库编译.
存档也会使用*号函数库存档.
用户可选择在冲突的函数库鼠标右键去除*号,如此,将套用系统的函数库版本.</translation>
    </message>
    <message id="448">
        <source>Memory access violation</source>
        <translation>内存违规访问</translation>
    </message>
    <message id="449">
        <source>Function tables</source>
        <translation>函数表</translation>
    </message>
    <message id="451">
        <source>Function table name</source>
        <translation>函数表名称</translation>
    </message>
    <message id="453">
        <source>Find variable</source>
        <translation>查找变量</translation>
    </message>
    <message id="454">
        <source>Function list</source>
        <translation>函数清单</translation>
    </message>
    <message id="455">
        <source>PR tables</source>
        <translation>PR表</translation>
    </message>
    <message id="456">
        <source>PR procedure</source>
        <translation>PR程序</translation>
    </message>
    <message id="457">
        <source>Firmware version</source>
        <translation>固件版本</translation>
    </message>
    <message id="458">
        <source>Master</source>
        <translation>主站</translation>
    </message>
    <message id="459">
        <source>Please restart the drive!</source>
        <translation>机器请重启!</translation>
    </message>
    <message id="460">
        <source>Latest news</source>
        <translation>最新消息</translation>
    </message>
    <message id="475">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="476">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="477">
        <source>Parameter error of a built-in macro</source>
        <translation>内建宏参数错误</translation>
    </message>
    <message id="59393">
        <source>Wrong number of password characters</source>
        <translation>密码个数不正确</translation>
    </message>
    <message id="109">
        <source>CPU registers</source>
        <translation>CPU寄存器</translation>
    </message>
    <message id="110">
        <source>Monitor</source>
        <translation>监控</translation>
    </message>
    <message id="111">
        <source>POU library</source>
        <translation>POU程序库</translation>
    </message>
    <message id="113">
        <source>Extension library</source>
        <translation>扩展函数库</translation>
    </message>
    <message id="114">
        <source>Ladder input assistant</source>
        <translation>梯形图输入助手</translation>
    </message>
    <message id="157">
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message id="32830">
        <source>&amp;Compile</source>
        <translation>编译(&amp;C)</translation>
    </message>
    <message id="32926">
        <source>&amp;Search</source>
        <translation>搜索(&amp;S)</translation>
    </message>
    <message id="32955">
        <source>&amp;Project tree</source>
        <translation>项目树(&amp;P)</translation>
    </message>
    <message id="32956">
        <source>&amp;Output</source>
        <translation>输出(&amp;O)</translation>
    </message>
    <message id="33005">
        <source>Lin&amp;k settings...</source>
        <translation>通讯设置(&amp;K)...</translation>
    </message>
    <message id="33011">
        <source>&amp;Download</source>
        <translation>下载(&amp;D)</translation>
    </message>
    <message id="33148">
        <source>&amp;Run/Stop</source>
        <translation>运行/停止(&amp;R)</translation>
    </message>
    <message id="33178">
        <source>CPU &amp;registers</source>
        <translation>CPU寄存器(&amp;R)</translation>
    </message>
    <message id="33202">
        <source>&amp;Monitor</source>
        <translation>监控(&amp;M)</translation>
    </message>
    <message id="33280">
        <source>&amp;Ladder monitor</source>
        <translation>梯形图监控(&amp;L)</translation>
    </message>
    <message id="33344">
        <source>POU &amp;library</source>
        <translation>POU程序库(&amp;L)</translation>
    </message>
    <message id="33450">
        <source>&amp;Extension library</source>
        <translation>扩展函数库(&amp;E)</translation>
    </message>
    <message id="33575">
        <source>Op&amp;tions...</source>
        <translation>选项(&amp;T)...</translation>
    </message>
    <message id="33677">
        <source>&amp;Machine key...</source>
        <translation>机码(&amp;M)...</translation>
    </message>
    <message id="33710">
        <source>&amp;Write download image...</source>
        <translation>产生下载映像(&amp;W)...</translation>
    </message>
    <message id="33975">
        <source>&amp;Product page</source>
        <translation>产品网页(&amp;P)</translation>
    </message>
    <message id="33976">
        <source>&amp;Software page</source>
        <translation>软件网页(&amp;S)</translation>
    </message>
    <message id="34007">
        <source>&amp;Looks</source>
        <translation>外观(&amp;K)</translation>
    </message>
    <message id="34070">
        <source>Classic</source>
        <translation>经典(&amp;1)</translation>
    </message>
    <message id="34071">
        <source>Flat</source>
        <translation>平面(&amp;2)</translation>
    </message>
    <message id="34072">
        <source>Native</source>
        <translation>原生(&amp;3)</translation>
    </message>
    <message id="34073">
        <source>Light</source>
        <translation>浅色(&amp;4)</translation>
    </message>
    <message id="34074">
        <source>Studio</source>
        <translation>工作室(&amp;5)</translation>
    </message>
    <message id="34075">
        <source>Blue</source>
        <translation>蓝色(&amp;6)</translation>
    </message>
    <message id="34076">
        <source>Dark</source>
        <translation>黑色(&amp;7)</translation>
    </message>
    <message id="34077">
        <source>Grey</source>
        <translation>银色(&amp;8)</translation>
    </message>
    <message id="34078">
        <source>Aqua</source>
        <translation>水蓝(&amp;9)</translation>
    </message>
    <message id="33518">
        <source>Read &amp;image from drive</source>
        <translation>从驱动器读取映像(&amp;I)</translation>
    </message>
    <message id="33538">
        <source>&amp;Online</source>
        <translation>联机(&amp;O)</translation>
    </message>
    <message id="33555">
        <source>Ladder input &amp;assistant</source>
        <translation>梯形图输入助手(&amp;A)</translation>
    </message>
    <message id="33561">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="33564">
        <source>繁體中文</source>
        <translation>繁體中文</translation>
    </message>
    <message id="33565">
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message id="33601">
        <source>De&amp;bug mode</source>
        <translation>调试模式(&amp;B)</translation>
    </message>
    <message id="33602">
        <source>Co&amp;mpare with drive</source>
        <translation>与驱动器比较(&amp;M)</translation>
    </message>
    <message id="33663">
        <source>&amp;Default layout</source>
        <translation>默认布局(&amp;D)</translation>
    </message>
    <message id="33667">
        <source>Project &amp;password...</source>
        <translation>项目密码(&amp;P)...</translation>
    </message>
    <message id="33669">
        <source>&amp;Commissioning...</source>
        <translation>调试(&amp;C)...</translation>
    </message>
    <message id="33718">
        <source>Library &amp;comparison</source>
        <translation>函数库比较(&amp;C)</translation>
    </message>
    <message id="33915">
        <source>B&amp;urn</source>
        <translation>烧录(&amp;U)</translation>
    </message>
    <message id="33960">
        <source>Download &amp;tool</source>
        <translation>下载工具(&amp;T)</translation>
    </message>
    <message id="33971">
        <source>Motion network &amp;station...</source>
        <translation>设置主从站(&amp;S)...</translation>
    </message>
    <message id="34001">
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message id="34002">
        <source>&amp;Build</source>
        <translation>构建(&amp;B)</translation>
    </message>
    <message id="34003">
        <source>O&amp;nline</source>
        <translation>在线(&amp;N)</translation>
    </message>
    <message id="34004">
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message id="34010">
        <source>&amp;Full screen</source>
        <translation>全屏(&amp;F)</translation>
    </message>
    <message id="34000">
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message id="34005">
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message id="34006">
        <source>&amp;Recent Projects</source>
        <translation>最近的项目(&amp;R)</translation>
    </message>
    <message id="57600">
        <source>&amp;New...</source>
        <translation>新建项目(&amp;N)...</translation>
    </message>
    <message id="57601">
        <source>&amp;Open...</source>
        <translation>打开项目(&amp;O)...</translation>
    </message>
    <message id="57603">
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message id="33520">
        <source>Save &amp;As...</source>
        <translation>另存为(&amp;A)...</translation>
    </message>
    <message id="33576">
        <source>&amp;Close Project</source>
        <translation>关闭项目(&amp;C)</translation>
    </message>
    <message id="57665">
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message id="33935">
        <source>&amp;Help</source>
        <translation>帮助文档(&amp;H)</translation>
    </message>
    <message id="57664">
        <source>&amp;About Movik...</source>
        <translation>关于 Movik(&amp;A)...</translation>
    </message>
    <message id="34020">
        <source>Select Device</source>
        <translation>选择设备</translation>
    </message>
    <message id="34021">
        <source>Project name</source>
        <translation>项目名称</translation>
    </message>
    <message id="34022">
        <source>Device type</source>
        <translation>设备类型</translation>
    </message>
    <message id="34024">
        <source>About Movik</source>
        <translation>关于 Movik</translation>
    </message>
    <message id="34025">
        <source>Version:%1</source>
        <translation>版本:%1</translation>
    </message>
    <message id="34026">
        <source>Release Date:%1</source>
        <translation>发布日期:%1</translation>
    </message>
    <message id="34027">
        <source>Movik Download!</source>
        <translation>Movik 下载!</translation>
    </message>
    <message id="34028">
        <source>Quorvel Site</source>
        <translation>Quorvel 网站</translation>
    </message>
    <message id="34029">
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message id="34030">
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message id="34031">
        <source>Save Current Project?</source>
        <translation>是否保存当前项目?</translation>
    </message>
    <message id="34033">
        <source>Project saving complete!</source>
        <translation>项目保存完成!</translation>
    </message>
    <message id="34034">
        <source>Project saving fail!</source>
        <translation>项目保存失败!</translation>
    </message>
    <message id="34035">
        <source>Project autosaved:</source>
        <translation>项目已自动保存:</translation>
    </message>
    <message id="34036">
        <source>Project autosave failed:</source>
        <translation>项目自动保存失败:</translation>
    </message>
    <message id="34037">
        <source>Project autosave failed: see the output list</source>
        <translation>项目自动保存失败: 请看输出列表</translation>
    </message>
    <message id="34038">
        <source>%1 is not a project file (*.qpf): it was not opened.</source>
        <translation>%1 不是项目文件 (*.qpf): 未打开.</translation>
    </message>
    <message id="34039">
        <source>The project %1 could not be opened:
%2</source>
        <translation>无法打开项目 %1:
%2</translation>
    </message>
    <message id="34040">
        <source>The download tool %1 is not installed.</source>
        <translation>下载工具 %1 未安装.</translation>
    </message>
    <message id="34041">
        <source>The help file %1 is not installed.</source>
        <translation>帮助文件 %1 未安装.</translation>
    </message>
    <message id="34042">
        <source>Full screen: Alt+Enter returns to the window</source>
        <translation>全屏: Alt+Enter 返回窗口</translation>
    </message>
    <message id="34043">
        <source>No project is open: File &gt; New (Ctrl+N) or File &gt; Open (Ctrl+O)</source>
        <translation>没有打开的项目: 文件 &gt; 新建项目 (Ctrl+N) 或 文件 &gt; 打开项目 (Ctrl+O)</translation>
    </message>
    <message id="34044">
        <source>The instruction help is not installed with this program.</source>
        <translation>本程序未安装指令帮助.</translation>
    </message>
    <message id="34045">
        <source>The parameter descriptions are not installed with this program.</source>
        <translation>本程序未安装参数说明.</translation>
    </message>
    <message id="34046">
        <source>No news: this installation has no news page.</source>
        <translation>没有最新消息: 本安装没有消息页.</translation>
    </message>
    <message id="34047">
        <source>Online: %1, station %2</source>
        <translation>已联机: %1, 站号 %2</translation>
    </message>
    <message id="34048">
        <source>Not online: %1</source>
        <translation>未联机: %1</translation>
    </message>
    <message id="34049">
        <source>The path %1 names no folder and file: nothing was saved.</source>
        <translation>路径 %1 不含文件夹与文件名: 未保存.</translation>
    </message>
    <message id="34050">
        <source>Communication Setting</source>
        <translation>通讯设置</translation>
    </message>
    <message id="34051">
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message id="34052">
        <source>Station</source>
        <translation>站号</translation>
    </message>
    <message id="34053">
        <source>Baud rate</source>
        <translation>波特率</translation>
    </message>
    <message id="34054">
        <source>Protocol</source>
        <translation>通讯格式</translation>
    </message>
    <message id="34055">
        <source>Connector</source>
        <translation>连接器</translation>
    </message>
    <message id="34056">
        <source>Auto Detect</source>
        <translation>自动检测</translation>
    </message>
    <message id="34057">
        <source>Detect This Port</source>
        <translation>检测此端口</translation>
    </message>
    <message id="34058">
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message id="34059">
        <source>The station must lie within 1~127 (0x01~0x7F).</source>
        <translation>站号必须在 1~127 (0x01~0x7F) 之间.</translation>
    </message>
    <message id="34060">
        <source>There is no port %1.</source>
        <translation>没有端口 %1.</translation>
    </message>
    <message id="34061">
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message id="34062">
        <source>C&amp;lear</source>
        <translation>清除(&amp;L)</translation>
    </message>
    <message id="34063">
        <source>&amp;Hide</source>
        <translation>隐藏(&amp;H)</translation>
    </message>
    <message id="34064">
        <source>untitled</source>
        <translation>未命名</translation>
    </message>
    <message id="33150">
        <source>Hold task 0</source>
        <translation>暂停工作 0</translation>
    </message>
    <message id="33151">
        <source>Hold task 1</source>
        <translation>暂停工作 1</translation>
    </message>
    <message id="33152">
        <source>Hold task 2</source>
        <translation>暂停工作 2</translation>
    </message>
    <message id="33153">
        <source>Hold task 3</source>
        <translation>暂停工作 3</translation>
    </message>
    <message id="33170">
        <source>Hold the background task</source>
        <translation>暂停背景工作</translation>
    </message>
    <message id="33174">
        <source>Refresh once</source>
        <translation>更新一次</translation>
    </message>
    <message id="33175">
        <source>Continuous refresh</source>
        <translation>连续更新</translation>
    </message>
    <message id="33177">
        <source>Single ste&amp;p</source>
        <translation>单步执行(&amp;P)</translation>
    </message>
    <message id="33203">
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message id="33204">
        <source>Continuous refresh</source>
        <translation>连续更新</translation>
    </message>
    <message id="33212">
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message id="33213">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="33600">
        <source>Step ov&amp;er</source>
        <translation>逐过程执行(&amp;E)</translation>
    </message>
    <message id="33603">
        <source>&amp;Go to breakpoint</source>
        <translation>到断点(&amp;G)</translation>
    </message>
    <message id="33647">
        <source>All registers in hexadecimal</source>
        <translation>全部十六进制</translation>
    </message>
    <message id="33648">
        <source>All registers in decimal</source>
        <translation>全部十进制</translation>
    </message>
    <message id="33766">
        <source>Clear all</source>
        <translation>全部清除</translation>
    </message>
    <message id="375">
        <source>Add watch</source>
        <translation>新增监控</translation>
    </message>
    <message id="34190">
        <source>Application instruction</source>
        <translation>应用指令</translation>
    </message>
    <message id="34191">
        <source>&amp;Application instruction:</source>
        <translation>应用指令(&amp;A):</translation>
    </message>
    <message id="34192">
        <source>Operand &amp;1:</source>
        <translation>参数1(&amp;S):</translation>
    </message>
    <message id="34193">
        <source>Operand &amp;2:</source>
        <translation>参数2(&amp;D):</translation>
    </message>
    <message id="60000">
        <source>Go to line</source>
        <translation>转到行</translation>
    </message>
    <message id="60001">
        <source>Line number (0 - %1):</source>
        <translation>行号 (0 - %1):</translation>
    </message>
    <message id="60002">
        <source> (%1 words; the program area holds %2 words)</source>
        <translation> (%1 字；程序区容量 %2 字)</translation>
    </message>
    <message id="60200">
        <source>The library is already in this folder: nothing was exported.</source>
        <translation>程序库已在此文件夹中：未导出任何文件。</translation>
    </message>
    <message id="60205">
        <source>%1: the program is too long: %2 lines of code with this POU (%3 its own), at most %4 lines allowed.</source>
        <translation>%1：程序过长：加上此 POU 共 %2 行代码（其本身 %3 行），最多允许 %4 行。</translation>
    </message>
    <message id="60202">
        <source>Line %1: %2
%3 variables before it were taken (%4 already present were skipped); line %1 and the lines after it were not.</source>
        <translation>第 %1 行：%2
此行之前已导入 %3 个变量（跳过已存在的 %4 个）；第 %1 行及其后各行未导入。</translation>
    </message>
    <message id="60203">
        <source>Reading the variable file %1...</source>
        <translation>正在读取变量文件 %1...</translation>
    </message>
    <message id="60204">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="60201">
        <source>The POU name "%1" in %2 is refused: %3
Nothing was imported.</source>
        <translation>文件 %2 中的 POU 名称“%1”不被接受：%3
未导入任何内容。</translation>
    </message>
    <message id="60400">
        <source>The drive did not confirm the step (%1) and did not do it: task %2 is still at PC %3, %4.</source>
        <translation>驱动器未确认单步 (%1),也未执行: 任务 %2 仍在 PC %3, %4。</translation>
    </message>
    <message id="60401">
        <source>The drive did not confirm the step (%1), but did it: task %2 is now at PC %3, %4.</source>
        <translation>驱动器未确认单步 (%1),但已执行: 任务 %2 现在在 PC %3, %4。</translation>
    </message>
    <message id="60402">
        <source>The drive did not confirm the step (%1) and does not answer now: whether task %2 stepped is not known.</source>
        <translation>驱动器未确认单步 (%1),现在也没有响应: 无法得知任务 %2 是否已执行单步。</translation>
    </message>
    <message id="60403">
        <source>held</source>
        <translation>暂停中</translation>
    </message>
    <message id="60404">
        <source>not held</source>
        <translation>未暂停</translation>
    </message>
    <message id="60405">
        <source>Task %1 stepped to PC %2, which is on no line of the program in the project (%3). The drive may hold another program: build and download it again.</source>
        <translation>任务 %1 单步到 PC %2,该地址不在项目程序的任何一行 (%3)。驱动器中可能是别的程序: 请重新编译并下载。</translation>
    </message>
    <message id="60420">
        <source>%1 is outside %2, which holds %3 to %4.</source>
        <translation>%1 超出 %2 区的范围 (%3 至 %4)。</translation>
    </message>
    <message id="60421">
        <source>Only a row of one raw word can be set (this row has %1).</source>
        <translation>只能设定一个字的原始数据行 (此行有 %1 个)。</translation>
    </message>
    <message id="60422">
        <source>%1 is no raw word: type four hexadecimal digits, 0000 to FFFF.</source>
        <translation>%1 不是字值: 请输入四位十六进制数字, 0000 至 FFFF。</translation>
    </message>
    <message id="60423">
        <source>%1 is no INT value: type a whole number from %2 to %3, or 0x and one to %4 hexadecimal digits.</source>
        <translation>%1 不是 INT 值: 请输入 %2 至 %3 的整数，或 0x 加一至 %4 位十六进制数字。</translation>
    </message>
    <message id="60424">
        <source>%1 is no DINT value: type a whole number from %2 to %3, or 0x and one to %4 hexadecimal digits.</source>
        <translation>%1 不是 DINT 值: 请输入 %2 至 %3 的整数，或 0x 加一至 %4 位十六进制数字。</translation>
    </message>
    <message id="60425">
        <source>%1 is no REAL48 value: type 0 or a number from %2 to %3 in size, such as 2.5 or -1E3.</source>
        <translation>%1 不是 REAL48 值: 请输入 0 或大小在 %2 至 %3 之间的数字, 例如 2.5 或 -1E3。</translation>
    </message>
    <message id="60426">
        <source>A row of type %1 cannot be set.</source>
        <translation>类型 %1 的行不能设定。</translation>
    </message>
    <message id="60427">
        <source>%1 rows cannot be added at once: the count must be 0 to %2.</source>
        <translation>无法一次新增 %1 行: 数量必须是 0 至 %2。</translation>
    </message>
    <message id="60430">
        <source>Words %1 to %2 are beyond the %3 words of area %4 of the drive.</source>
        <translation>字 %1 至 %2 超出驱动器第 %4 区的 %3 个字。</translation>
    </message>
    <message id="60440">
        <source>The servo of axis %1 could not be switched off (%2)!</source>
        <translation>无法关闭轴 %1 的伺服 (%2)!</translation>
    </message>
    <message id="60441">
        <source>Keep the panel open and try again?</source>
        <translation>保持面板打开并重试?</translation>
    </message>
    <message id="60460">
        <source>The drive stopped answering (%1). Movik is offline; the values shown are the last ones read, not current.</source>
        <translation>驱动器停止响应 (%1)。Movik 已离线; 显示的数值是最后读到的, 不是当前的值。</translation>
    </message>
    <message id="60461">
        <source>the port failed</source>
        <translation>通信端口失败</translation>
    </message>
    <message id="60462">
        <source>The drive stopped answering during the download (%1). Movik is offline.</source>
        <translation>下载时驱动器停止响应 (%1)。Movik 已离线。</translation>
    </message>
    <message id="60463">
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message id="60464">
        <source>Not current: the drive is offline.</source>
        <translation>不是当前的值: 驱动器已离线。</translation>
    </message>
    <message id="60470">
        <source>No drive answers as station %1 on %2. The drive found there answers as station %3.
Use station %3?</source>
        <translation>%2 上没有站号 %1 的驱动器响应。找到的驱动器站号是 %3。
要使用站号 %3 吗?</translation>
    </message>
    <message id="60471">
        <source>(%1 does not exist)</source>
        <translation>(%1 不存在)</translation>
    </message>
    <message id="60472">
        <source>The path %1 of COM%2 does not exist. Keep it anyway?</source>
        <translation>COM%2 的路径 %1 不存在。仍要保留吗?</translation>
    </message>
    <message id="60480">
        <source>Offline: the drive stopped answering</source>
        <translation>离线: 驱动器停止响应</translation>
    </message>
    <message id="60481">
        <source>The drive refused a request (%1). Movik is offline; the values shown are the last ones read, not current.</source>
        <translation>驱动器拒绝了请求 (%1)。Movik 已离线; 显示的数值是最后读到的, 不是当前的值。</translation>
    </message>
    <message id="60482">
        <source>Offline: the drive refused a request</source>
        <translation>离线: 驱动器拒绝了请求</translation>
    </message>
    <message id="60483">
        <source>The port failed (%1). Movik is offline; the values shown are the last ones read, not current.</source>
        <translation>通讯端口失效 (%1)。Movik 已离线; 显示的数值是最后读到的, 不是当前的值。</translation>
    </message>
    <message id="60484">
        <source>Offline: the port failed</source>
        <translation>离线: 通讯端口失效</translation>
    </message>
    <message id="60485">
        <source>Going online: %1, station %2...</source>
        <translation>正在联机: %1, 站号 %2...</translation>
    </message>
    <message id="62500">
        <source>No drive answers as station %1 on %2. A drive was found on %3 as station %4.
Use it?</source>
        <translation>%2 上没有站号 %1 的驱动器响应。在 %3 上找到站号 %4 的驱动器。
要使用它吗?</translation>
    </message>
    <message id="62501">
        <source>The drive stopped answering during the download: %1</source>
        <translation>下载途中驱动器停止响应:%1</translation>
    </message>
    <message id="62502">
        <source>The PC %1 of task %2 is on no line of the program in the project (%3). The drive may hold another program: build and download it again.</source>
        <translation>任务 %2 的 PC %1 不在项目程序的任何一行上(%3)。驱动器中可能是另一个程序:请重新编译并下载。</translation>
    </message>
    <message id="60580">
        <source>%1 is no BOOL value: type TRUE or FALSE (ON or OFF, 1 or 0).</source>
        <translation>%1 不是 BOOL 值: 请输入 TRUE 或 FALSE (ON 或 OFF, 1 或 0)。</translation>
    </message>
    <message id="60581">
        <source>%1 is the contact of a timer or counter, which the drive sets itself.</source>
        <translation>%1 是定时器或计数器的触点, 由驱动器自行设定。</translation>
    </message>
    <message id="60582">
        <source>%1 was written into %2, but could not be read back (%3).</source>
        <translation>%1 已写入 %2, 但无法读回 (%3)。</translation>
    </message>
    <message id="60583">
        <source>%1 was not taken by %2: the drive holds %3.</source>
        <translation>%2 未接受 %1: 驱动器中的值是 %3。</translation>
    </message>
    <message id="60584">
        <source>%1 is no value of %2 words: type a whole number from %3 to %4, or 0x and up to %5 hexadecimal digits.</source>
        <translation>%1 不是 %2 个字的值: 请输入 %3 至 %4 的整数, 或 0x 加上最多 %5 位十六进制数字。</translation>
    </message>
    <message id="60585">
        <source>The servo of axis %1 could not be switched on (%2)!</source>
        <translation>轴 %1 的伺服无法开启 (%2)!</translation>
    </message>
    <message id="60586">
        <source>Axis %1: %2</source>
        <translation>轴 %1: %2</translation>
    </message>
    <message id="60587">
        <source>Teaching point %1 of axis %2 failed (%3)!</source>
        <translation>轴 %2 的示教点 %1 失败 (%3)!</translation>
    </message>
    <message id="60588">
        <source>The teach command %1 is still on in the drive.</source>
        <translation>驱动器中的示教命令 %1 仍为 ON。</translation>
    </message>
    <message id="60589">
        <source>The drive's state could not be read back (%1).</source>
        <translation>无法读回驱动器的状态 (%1)。</translation>
    </message>
    <message id="60590">
        <source>Starting the positioning test of axis %1 failed (%2)!</source>
        <translation>轴 %1 的定位测试启动失败 (%2)!</translation>
    </message>
    <message id="60591">
        <source>Stopping the positioning test of axis %1 failed (%2)!</source>
        <translation>轴 %1 的定位测试停止失败 (%2)!</translation>
    </message>
    <message id="60592">
        <source>The jog of axis %1 could not be started (%2)!</source>
        <translation>轴 %1 的点动无法启动 (%2)!</translation>
    </message>
    <message id="60593">
        <source>The direction of axis %1 could not be set (%2)!</source>
        <translation>轴 %1 的方向无法设定 (%2)!</translation>
    </message>
    <message id="60600">
        <source>The memory partition cannot change while the drive runs the program: stop it first.</source>
        <translation>程序运行中无法变更内存分区,请先停止程序。</translation>
    </message>
    <message id="60601">
        <source>Message</source>
        <translation>信息</translation>
    </message>
    <message id="60602">
        <source>Companion programs</source>
        <translation>辅助程序</translation>
    </message>
    <message id="60603">
        <source>Drive configuration tool:</source>
        <translation>调机软件:</translation>
    </message>
    <message id="60604">
        <source>Operator-panel editor:</source>
        <translation>人机界面编辑器:</translation>
    </message>
    <message id="60605">
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message id="136">
        <source>Class</source>
        <translation>类别</translation>
    </message>
    <message id="138">
        <source>Data type</source>
        <translation>数据类型</translation>
    </message>
    <message id="139">
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message id="140">
        <source>Retentive</source>
        <translation>断电保持</translation>
    </message>
    <message id="141">
        <source>Initial value</source>
        <translation>初始值</translation>
    </message>
    <message id="142">
        <source>Comment</source>
        <translation>注释</translation>
    </message>
    <message id="174">
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message id="442">
        <source>References</source>
        <translation>引用次数</translation>
    </message>
    <message id="32864">
        <source>LD</source>
        <translation>LD</translation>
    </message>
    <message id="32865">
        <source>LDI</source>
        <translation>LDI</translation>
    </message>
    <message id="32866">
        <source>LDP</source>
        <translation>LDP</translation>
    </message>
    <message id="32867">
        <source>LDF</source>
        <translation>LDF</translation>
    </message>
    <message id="32868">
        <source>OUT</source>
        <translation>OUT</translation>
    </message>
    <message id="33024">
        <source>OUTI</source>
        <translation>OUTI</translation>
    </message>
    <message id="32975">
        <source>Horizontal line</source>
        <translation>水平线</translation>
    </message>
    <message id="32976">
        <source>Vertical line</source>
        <translation>垂直线</translation>
    </message>
    <message id="32977">
        <source>Vertical line, cursor down</source>
        <translation>画垂直线且光标下移</translation>
    </message>
    <message id="32902">
        <source>Delete vertical line</source>
        <translation>删除垂直线</translation>
    </message>
    <message id="32873">
        <source>Delete vertical line, cursor down</source>
        <translation>删除垂直线且光标下移</translation>
    </message>
    <message id="33006">
        <source>INV</source>
        <translation>INV</translation>
    </message>
    <message id="33012">
        <source>NP</source>
        <translation>NP</translation>
    </message>
    <message id="33014">
        <source>PN</source>
        <translation>PN</translation>
    </message>
    <message id="33020">
        <source>&amp;App(Ctrl+1)</source>
        <translation>应用指令(&amp;A)(Ctrl+1)</translation>
    </message>
    <message id="33397">
        <source>&amp;Jump(Ctrl+2)</source>
        <translation>跳跃(&amp;J)(Ctrl+2)</translation>
    </message>
    <message id="33399">
        <source>&amp;Macro(Ctrl+3)</source>
        <translation>宏(&amp;M)(Ctrl+3)</translation>
    </message>
    <message id="33400">
        <source>&amp;Trigger(Ctrl+4)</source>
        <translation>触发(&amp;T)(Ctrl+4)</translation>
    </message>
    <message id="33443">
        <source>LD</source>
        <translation>LD</translation>
    </message>
    <message id="33444">
        <source>LDI</source>
        <translation>LDI</translation>
    </message>
    <message id="33445">
        <source>LDP</source>
        <translation>LDP</translation>
    </message>
    <message id="33446">
        <source>LDF</source>
        <translation>LDF</translation>
    </message>
    <message id="57643">
        <source>Undo</source>
        <translation>复原</translation>
    </message>
    <message id="57644">
        <source>Redo</source>
        <translation>取消复原</translation>
    </message>
    <message id="57635">
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message id="57634">
        <source>Copy</source>
        <translation>拷贝</translation>
    </message>
    <message id="57637">
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message id="32925">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="32898">
        <source>Insert row</source>
        <translation>插入一行</translation>
    </message>
    <message id="32900">
        <source>Delete row</source>
        <translation>删除一行</translation>
    </message>
    <message id="32929">
        <source>Select all</source>
        <translation>全选</translation>
    </message>
    <message id="33414">
        <source>Edit device comment</source>
        <translation>编辑设备注释</translation>
    </message>
    <message id="32907">
        <source>Edit network comment</source>
        <translation>编辑网络注释</translation>
    </message>
    <message id="32906">
        <source>Edit row comment</source>
        <translation>编辑行注释</translation>
    </message>
    <message id="33702">
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message id="33682">
        <source>Replace library name</source>
        <translation>函数库名称置换</translation>
    </message>
    <message id="32986">
        <source>Compile ladder</source>
        <translation>编译阶梯图</translation>
    </message>
    <message id="32989">
        <source>P_MACRO</source>
        <translation>P_MACRO</translation>
    </message>
    <message id="32917">
        <source>Show comments</source>
        <translation>显示注释</translation>
    </message>
    <message id="33418">
        <source>Show symbols</source>
        <translation>显示符号</translation>
    </message>
    <message id="33419">
        <source>Show symbols and addresses</source>
        <translation>显示符号和地址</translation>
    </message>
    <message id="336">
        <source>None</source>
        <translation>无</translation>
    </message>
    <message id="32919">
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message id="32920">
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message id="33767">
        <source>Show more detail of macros and API references</source>
        <translation>放大显示详细宏和API引用</translation>
    </message>
    <message id="33768">
        <source>Show less detail of macros and API references</source>
        <translation>缩小显示详细宏和API引用</translation>
    </message>
    <message id="33568">
        <source>Set ON</source>
        <translation>设置 ON</translation>
    </message>
    <message id="33569">
        <source>Set OFF</source>
        <translation>设置 OFF</translation>
    </message>
    <message id="33650">
        <source>Rising edge</source>
        <translation>正缘触发</translation>
    </message>
    <message id="33652">
        <source>Falling edge</source>
        <translation>负缘触发</translation>
    </message>
    <message id="33705">
        <source>Add to watch</source>
        <translation>加入监控</translation>
    </message>
    <message id="33655">
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message id="33657">
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message id="33660">
        <source>Release</source>
        <translation>解除</translation>
    </message>
    <message id="33661">
        <source>Release all (X0.0~X0.5),(X1.0~X1.5),(X2.0~X2.5)</source>
        <translation>全部解除 (X0.0~X0.5),(X1.0~X1.5),(X2.0~X2.5)</translation>
    </message>
    <message id="33519">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="32798">
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message id="32807">
        <source>New device...</source>
        <translation>添加设备...</translation>
    </message>
    <message id="32810">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="33047">
        <source>Set cycle time</source>
        <translation>设置周期时间</translation>
    </message>
    <message id="33088">
        <source>&amp;Ladder</source>
        <translation>阶梯图(&amp;L)</translation>
    </message>
    <message id="33089">
        <source>MSM</source>
        <translation>MSM</translation>
    </message>
    <message id="33143">
        <source>&amp;Compile</source>
        <translation>编译(&amp;C)</translation>
    </message>
    <message id="33251">
        <source>Change to cyclic task</source>
        <translation>变更为周期任务</translation>
    </message>
    <message id="33255">
        <source>Time-out handling</source>
        <translation>逾时处理</translation>
    </message>
    <message id="33259">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="33261">
        <source>Import MSM</source>
        <translation>导入MSM</translation>
    </message>
    <message id="33262">
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message id="33324">
        <source>I/O refresh</source>
        <translation>I/O 更新</translation>
    </message>
    <message id="33334">
        <source>Program configuration</source>
        <translation>程序组态</translation>
    </message>
    <message id="33362">
        <source>Export POUs</source>
        <translation>导出POU</translation>
    </message>
    <message id="33365">
        <source>Import POUs</source>
        <translation>导入POU</translation>
    </message>
    <message id="33423">
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message id="33424">
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message id="33427">
        <source>Show path</source>
        <translation>显示路径</translation>
    </message>
    <message id="33429">
        <source>MSM</source>
        <translation>MSM</translation>
    </message>
    <message id="33433">
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message id="33604">
        <source>Reset maximum scan time</source>
        <translation>重置最大扫描周期记录</translation>
    </message>
    <message id="33605">
        <source>Reset maximum scan time</source>
        <translation>重置最大扫描周期记录</translation>
    </message>
    <message id="33606">
        <source>Reset maximum scan time</source>
        <translation>重置最大扫描周期记录</translation>
    </message>
    <message id="33607">
        <source>Reset maximum scan time</source>
        <translation>重置最大扫描周期记录</translation>
    </message>
    <message id="33608">
        <source>Reset maximum scan time</source>
        <translation>重置最大扫描周期记录</translation>
    </message>
    <message id="33633">
        <source>Rescan TWXNET</source>
        <translation>重新扫描 TWXNET</translation>
    </message>
    <message id="33634">
        <source>Start TWXNET</source>
        <translation>启动 TWXNET</translation>
    </message>
    <message id="33639">
        <source>Save TWXNET environment again</source>
        <translation>重新保存 TWXNET 环境</translation>
    </message>
    <message id="33760">
        <source>Mount/unmount</source>
        <translation>挂载/卸载</translation>
    </message>
    <message id="33839">
        <source>ST</source>
        <translation>ST</translation>
    </message>
    <message id="33851">
        <source>New function table</source>
        <translation>添加功能表</translation>
    </message>
    <message id="33853">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="33857">
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message id="33860">
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message id="33861">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="33863">
        <source>New action table</source>
        <translation>添加动作表</translation>
    </message>
    <message id="33865">
        <source>Sort</source>
        <translation>排序</translation>
    </message>
    <message id="33870">
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message id="33917">
        <source>New PR table</source>
        <translation>添加PR表</translation>
    </message>
    <message id="33928">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="33931">
        <source>Watch</source>
        <translation>监控</translation>
    </message>
    <message id="33945">
        <source>Open folder in file manager</source>
        <translation>在文件管理员中打开文件夹</translation>
    </message>
    <message id="33962">
        <source>Parameter names</source>
        <translation>参数名称</translation>
    </message>
    <message id="33490">
        <source>New folder</source>
        <translation>添加文件夹</translation>
    </message>
    <message id="33491">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="33495">
        <source>MSM</source>
        <translation>MSM</translation>
    </message>
    <message id="33497">
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message id="33498">
        <source>New library</source>
        <translation>添加函数库</translation>
    </message>
    <message id="33500">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="33503">
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message id="33506">
        <source>Import library</source>
        <translation>导入函数库</translation>
    </message>
    <message id="33514">
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message id="33515">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="33524">
        <source>Save all libraries</source>
        <translation>保存全部函数库</translation>
    </message>
    <message id="33526">
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message id="33528">
        <source>Import into system</source>
        <translation>导入系统</translation>
    </message>
    <message id="33530">
        <source>Import into system</source>
        <translation>导入系统</translation>
    </message>
    <message id="33533">
        <source>System libraries</source>
        <translation>系统函数库</translation>
    </message>
    <message id="33537">
        <source>Import into system</source>
        <translation>导入系统</translation>
    </message>
    <message id="33571">
        <source>Open the folder of the API help pages (put API.htm there)</source>
        <translation>打开API说明页文件夹 (将 API.htm 放在此处)</translation>
    </message>
    <message id="33573">
        <source>Open library folder</source>
        <translation>打开函数库文件夹</translation>
    </message>
    <message id="33585">
        <source>Import into project</source>
        <translation>导入项目</translation>
    </message>
    <message id="33612">
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message id="33614">
        <source>Help document</source>
        <translation>说明文档</translation>
    </message>
    <message id="33623">
        <source>Macro mode</source>
        <translation>宏模式</translation>
    </message>
    <message id="33680">
        <source>Set library path</source>
        <translation>设置函数库路径</translation>
    </message>
    <message id="33717">
        <source>Remove every * in the project (the build then uses the system's library version)</source>
        <translation>移除项目中所有 * (编译改用系统函数库版本)</translation>
    </message>
    <message id="33756">
        <source>Launch mode</source>
        <translation>启动模式</translation>
    </message>
    <message id="33770">
        <source>Readable in user mode</source>
        <translation>使用模式下可读</translation>
    </message>
    <message id="33868">
        <source>ST</source>
        <translation>ST</translation>
    </message>
    <message id="33942">
        <source>ST</source>
        <translation>ST</translation>
    </message>
    <message id="33980">
        <source>Show modification dates</source>
        <translation>显示修改日期</translation>
    </message>
    <message id="33982">
        <source>Help</source>
        <translation>说明</translation>
    </message>
    <message id="32834">
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message id="32836">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="32838">
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message id="33041">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="33216">
        <source>Watch</source>
        <translation>监控</translation>
    </message>
    <message id="33272">
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message id="33273">
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message id="33439">
        <source>Copy</source>
        <translation>拷贝</translation>
    </message>
    <message id="33440">
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message id="33591">
        <source>Copy</source>
        <translation>拷贝</translation>
    </message>
    <message id="33599">
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message id="33626">
        <source>Auto variables to fixed addresses</source>
        <translation>Auto变量转成固定地址</translation>
    </message>
    <message id="33628">
        <source>Fixed addresses to Auto variables</source>
        <translation>固定地址转成Auto变量</translation>
    </message>
    <message id="33712">
        <source>Copy text</source>
        <translation>拷贝文本</translation>
    </message>
    <message id="33951">
        <source>Move up</source>
        <translation>项目上移</translation>
    </message>
    <message id="33953">
        <source>Move down</source>
        <translation>项目下移</translation>
    </message>
    <message id="33641">
        <source>Open configuration file</source>
        <translation>打开组态文件</translation>
    </message>
    <message id="33643">
        <source>Read configuration</source>
        <translation>读取组态</translation>
    </message>
    <message id="33644">
        <source>Write configuration</source>
        <translation>写入组态</translation>
    </message>
    <message id="33642">
        <source>Save configuration file</source>
        <translation>保存组态文件</translation>
    </message>
    <message id="61000">
        <source>New POU</source>
        <translation>添加POU</translation>
    </message>
    <message id="61001">
        <source>Replace library name in project</source>
        <translation>置换项目中的函数库名称</translation>
    </message>
    <message id="61002">
        <source>Force</source>
        <translation>强制锁定</translation>
    </message>
    <message id="33509">
        <source>Switch to edit mode</source>
        <translation>切换成编辑模式</translation>
    </message>
    <message id="61003">
        <source>Ladder Macro(Ctrl+3)</source>
        <translation>阶梯图宏(Ctrl+3)</translation>
    </message>
    <message id="61004">
        <source>Ladder Trigger(Ctrl+4)</source>
        <translation>阶梯图触发(Ctrl+4)</translation>
    </message>
    <message id="61005">
        <source>Delete the selected items?</source>
        <translation>删除所选项目?</translation>
    </message>
    <message id="61006">
        <source>Export Symbol</source>
        <translation>导出符号</translation>
    </message>
    <message id="61007">
        <source>Export Symbol File</source>
        <translation>导出符号档</translation>
    </message>
    <message id="61008">
        <source>Import Symbol</source>
        <translation>导入符号</translation>
    </message>
    <message id="61009">
        <source>Import Symbol File</source>
        <translation>导入符号档</translation>
    </message>
    <message id="61010">
        <source>Symbol table</source>
        <translation>符号表</translation>
    </message>
    <message id="61011">
        <source>Variable definition table</source>
        <translation>变量定义表</translation>
    </message>
    <message id="61012">
        <source>Close the dialog automatically</source>
        <translation>自动关闭对话盒</translation>
    </message>
    <message id="61013">
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message id="61014">
        <source>Pointer type:</source>
        <translation>指针类型:</translation>
    </message>
    <message id="61015">
        <source>Address:</source>
        <translation>地址:</translation>
    </message>
    <message id="61016">
        <source>Initial value:</source>
        <translation>初始值:</translation>
    </message>
    <message id="61017">
        <source>Name:</source>
        <translation>名称:</translation>
    </message>
    <message id="61018">
        <source>Type:</source>
        <translation>类型:</translation>
    </message>
    <message id="61019">
        <source>Declaration:</source>
        <translation>声明类型:</translation>
    </message>
    <message id="61020">
        <source>Comment:</source>
        <translation>注释:</translation>
    </message>
    <message id="61021">
        <source>Symbol address</source>
        <translation>符号地址</translation>
    </message>
    <message id="61022">
        <source>Device:</source>
        <translation>设备:</translation>
    </message>
    <message id="61023">
        <source>Word:</source>
        <translation>字:</translation>
    </message>
    <message id="61024">
        <source>Bit:</source>
        <translation>位:</translation>
    </message>
    <message id="61025">
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message id="61026">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="61027">
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message id="61028">
        <source>Array initial values</source>
        <translation>数组初始值设置</translation>
    </message>
    <message id="61029">
        <source>Array data type</source>
        <translation>数组数据类型</translation>
    </message>
    <message id="61030">
        <source>Class Attribute</source>
        <translation>类别属性</translation>
    </message>
    <message id="61031">
        <source>Object initial values</source>
        <translation>对象初始值设置</translation>
    </message>
    <message id="61032">
        <source>Data type</source>
        <translation>数据类型</translation>
    </message>
    <message id="61033">
        <source>Object</source>
        <translation>对象</translation>
    </message>
    <message id="61034">
        <source>Array size:</source>
        <translation>数组大小:</translation>
    </message>
    <message id="61035">
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message id="61036">
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message id="61037">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="61038">
        <source>Name:</source>
        <translation>名称:</translation>
    </message>
    <message id="61039">
        <source>Address:</source>
        <translation>地址:</translation>
    </message>
    <message id="61040">
        <source>Comment:</source>
        <translation>注释:</translation>
    </message>
    <message id="61041">
        <source>Global</source>
        <translation>全域</translation>
    </message>
    <message id="61042">
        <source>Local</source>
        <translation>区域</translation>
    </message>
    <message id="61043">
        <source>C0~C127: up counters,
C128~C255: down counters</source>
        <translation>C0~C127:上数计数器,
C128~C255:下数计数器</translation>
    </message>
    <message id="61044">
        <source>Device comment</source>
        <translation>设备注释</translation>
    </message>
    <message id="61045">
        <source>Device name:</source>
        <translation>设备名称:</translation>
    </message>
    <message id="61046">
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message id="61047">
        <source>Label name:</source>
        <translation>标签名称:</translation>
    </message>
    <message id="61048">
        <source>Condition:</source>
        <translation>条件:</translation>
    </message>
    <message id="61049">
        <source>MSMs - create a new MSM or select an existing one</source>
        <translation>MSMs-创建新的MSM 或选择既有的MSM</translation>
    </message>
    <message id="61050">
        <source>Create a new MSM</source>
        <translation>创建新的MSM</translation>
    </message>
    <message id="61051">
        <source>Name:(&amp;Q)</source>
        <translation>名称:(&amp;Q)</translation>
    </message>
    <message id="61052">
        <source>Comment:(&amp;A)</source>
        <translation>注释:(&amp;A)</translation>
    </message>
    <message id="61053">
        <source>Create and select</source>
        <translation>创建并选择</translation>
    </message>
    <message id="61054">
        <source>Select condition(&amp;S)</source>
        <translation>选择条件(&amp;S)</translation>
    </message>
    <message id="61055">
        <source>Select an existing MSM(&amp;Z)</source>
        <translation>选择既有的MSM(&amp;Z)</translation>
    </message>
    <message id="61056">
        <source>This command cannot be used here!!</source>
        <translation>此处不能使用这个命令!!</translation>
    </message>
    <message id="61057">
        <source>Input error!!</source>
        <translation>输入错误!!</translation>
    </message>
    <message id="61058">
        <source>Wrong input position!</source>
        <translation>输入位置错误!</translation>
    </message>
    <message id="61059">
        <source>P input error

P used too often or twice</source>
        <translation>P 输入错误

P 使用超过或重复</translation>
    </message>
    <message id="61060">
        <source>I input error

I used too often or twice</source>
        <translation>I 输入错误

I 使用超过或重复</translation>
    </message>
    <message id="61061">
        <source>Rows %1 ~ %2 form a wrong diagram</source>
        <translation>行 %1 ~ %2 为错误的图形</translation>
    </message>
    <message id="61062">
        <source>Inserting a device command is not allowed!!</source>
        <translation>禁止插入设备命令!!</translation>
    </message>
    <message id="61063">
        <source>Rows %1 ~ %2 form a wrong diagram</source>
        <translation>行 %1 ~ %2为错误的图形</translation>
    </message>
    <message id="61064">
        <source>Setting error!!</source>
        <translation>设置错误!!</translation>
    </message>
    <message id="61065">
        <source>Deleting is not allowed</source>
        <translation>禁止删除</translation>
    </message>
    <message id="61066">
        <source>Enter command:</source>
        <translation>输入命令:</translation>
    </message>
    <message id="61067">
        <source>Enter comment:</source>
        <translation>输入注释:</translation>
    </message>
    <message id="61068">
        <source>This model does not support this command, or the command is wrong!!</source>
        <translation>此命令本机种不支持或命令输入错误!!</translation>
    </message>
    <message id="61069">
        <source>Edit comment</source>
        <translation>编辑注释</translation>
    </message>
    <message id="61070">
        <source>Operand 1:</source>
        <translation>参数1:</translation>
    </message>
    <message id="61071">
        <source>Operand 2:</source>
        <translation>参数2:</translation>
    </message>
    <message id="61072">
        <source>Insert command</source>
        <translation>插入命令</translation>
    </message>
    <message id="33616">
        <source>Greater than</source>
        <translation>大于</translation>
    </message>
    <message id="33617">
        <source>Less than</source>
        <translation>小于</translation>
    </message>
    <message id="33618">
        <source>Equal to</source>
        <translation>等于</translation>
    </message>
    <message id="33619">
        <source>Not equal to</source>
        <translation>不等于</translation>
    </message>
    <message id="33620">
        <source>Greater than or equal to</source>
        <translation>大于等于</translation>
    </message>
    <message id="33621">
        <source>Less than or equal to</source>
        <translation>小于等于</translation>
    </message>
    <message id="32826">
        <source>Format by instruction position</source>
        <translation>依指令位置排版</translation>
    </message>
    <message id="32827">
        <source>Format by operand position</source>
        <translation>依参数位置排版</translation>
    </message>
    <message id="32828">
        <source>Format with least space</source>
        <translation>最小空间自动排版</translation>
    </message>
    <message id="33873">
        <source>Go to definition</source>
        <translation>移至定义</translation>
    </message>
    <message id="33946">
        <source>Find/Replace</source>
        <translation>搜索/取代</translation>
    </message>
    <message id="33956">
        <source>Stop at breakpoint</source>
        <translation>停止断点</translation>
    </message>
    <message id="61073">
        <source>Find what:</source>
        <translation>搜索名称:</translation>
    </message>
    <message id="61074">
        <source>Replace with:</source>
        <translation>取代的名称:</translation>
    </message>
    <message id="61075">
        <source>Replace</source>
        <translation>取代</translation>
    </message>
    <message id="61076">
        <source>Replace all</source>
        <translation>全部取代</translation>
    </message>
    <message id="61077">
        <source>Find next</source>
        <translation>搜索下一笔</translation>
    </message>
    <message id="61078">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="61079">
        <source>Match case</source>
        <translation>区分大小写</translation>
    </message>
    <message id="61080">
        <source>Words</source>
        <translation>字</translation>
    </message>
    <message id="61081">
        <source>Length:</source>
        <translation>长度:</translation>
    </message>
    <message id="61082">
        <source>Count:</source>
        <translation>数量:</translation>
    </message>
    <message id="61083">
        <source>Address is error!</source>
        <translation>地址错误!</translation>
    </message>
    <message id="61084">
        <source>Address is overflow!</source>
        <translation>地址溢出!</translation>
    </message>
    <message id="61085">
        <source>Location</source>
        <translation>位置</translation>
    </message>
    <message id="61086">
        <source>Copy location</source>
        <translation>拷贝位置</translation>
    </message>
    <message id="61087">
        <source>Copy selection</source>
        <translation>拷贝选取区</translation>
    </message>
    <message id="61088">
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message id="61089">
        <source>Read Regs Err: </source>
        <translation>读取寄存器错误: </translation>
    </message>
    <message id="61090">
        <source>New Value Error: </source>
        <translation>新数值错误: </translation>
    </message>
    <message id="61091">
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message id="61092">
        <source>Run condition(&amp;E)</source>
        <translation>运行条件(&amp;E)</translation>
    </message>
    <message id="61093">
        <source>Select task(&amp;W)</source>
        <translation>选择工作(&amp;W)</translation>
    </message>
    <message id="61094">
        <source>Object:</source>
        <translation>对象:</translation>
    </message>
    <message id="61095">
        <source>Select or create the POU to trigger</source>
        <translation>选择或创建待触发程序单元</translation>
    </message>
    <message id="61096">
        <source>Create a new POU to trigger</source>
        <translation>创建新的待触发程序单元</translation>
    </message>
    <message id="61097">
        <source>Ladder</source>
        <translation>阶梯图</translation>
    </message>
    <message id="61098">
        <source>Create and select</source>
        <translation>创建并选择</translation>
    </message>
    <message id="61099">
        <source>Name(&amp;Q)</source>
        <translation>名称(&amp;Q)</translation>
    </message>
    <message id="61100">
        <source>Comment(&amp;A)</source>
        <translation>注释(&amp;A)</translation>
    </message>
    <message id="61101">
        <source>POU type:</source>
        <translation>程序单元类型:</translation>
    </message>
    <message id="61102">
        <source>Select an existing POU to trigger(&amp;Z)</source>
        <translation>选择既有待触发程序单元(&amp;Z)</translation>
    </message>
    <message id="61103">
        <source>Select condition(&amp;E)</source>
        <translation>选择条件(&amp;E)</translation>
    </message>
    <message id="61104">
        <source>Change library name</source>
        <translation>修改函数库名称</translation>
    </message>
    <message id="61105">
        <source>Entering a device comment is not allowed!</source>
        <translation>禁止输入设备注释!</translation>
    </message>
    <message id="61106">
        <source>Enter library name</source>
        <translation>输入函数库名称</translation>
    </message>
    <message id="61107">
        <source>Library name:</source>
        <translation>函数库名称:</translation>
    </message>
    <message id="61108">
        <source>Comment:</source>
        <translation>注释:</translation>
    </message>
    <message id="61109">
        <source>Enter folder name</source>
        <translation>输入数据匣名称</translation>
    </message>
    <message id="61110">
        <source>Folder name:</source>
        <translation>数据匣名称:</translation>
    </message>
    <message id="61111">
        <source>Enter instruction name</source>
        <translation>输入应用指令名称</translation>
    </message>
    <message id="61112">
        <source>Instruction name:</source>
        <translation>应用指令名称:</translation>
    </message>
    <message id="61113">
        <source>Description:</source>
        <translation>描述:</translation>
    </message>
    <message id="61114">
        <source>Save library</source>
        <translation>保存函数库</translation>
    </message>
    <message id="61115">
        <source>Set password:</source>
        <translation>设置密码:</translation>
    </message>
    <message id="61116">
        <source>Confirm password:</source>
        <translation>密码确认:</translation>
    </message>
    <message id="61117">
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message id="61118">
        <source>Name:</source>
        <translation>名称:</translation>
    </message>
    <message id="61119">
        <source>Unlock</source>
        <translation>密码解除</translation>
    </message>
    <message id="61120">
        <source>Password:</source>
        <translation>密码:</translation>
    </message>
    <message id="61121">
        <source>File to unlock:</source>
        <translation>解除文件:</translation>
    </message>
    <message id="61122">
        <source>(4~8 characters)</source>
        <translation>(4~8 个字符)</translation>
    </message>
    <message id="61123">
        <source>Save</source>
        <translation>存盘</translation>
    </message>
    <message id="61124">
        <source>Select library path</source>
        <translation>选择函数库路径</translation>
    </message>
    <message id="61125">
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message id="61126">
        <source>Please choose a folder.</source>
        <translation>请选择文件夹。</translation>
    </message>
    <message id="61127">
        <source>File name:</source>
        <translation>文件名称:</translation>
    </message>
    <message id="61128">
        <source>Drive/path</source>
        <translation>磁盘代号/路径</translation>
    </message>
    <message id="61129">
        <source>Password:</source>
        <translation>密码:</translation>
    </message>
    <message id="61130">
        <source>Confirm:</source>
        <translation>确认:</translation>
    </message>
    <message id="61131">
        <source>Comment:</source>
        <translation>注释:</translation>
    </message>
    <message id="61132">
        <source>POU comment</source>
        <translation>程序单元注释</translation>
    </message>
    <message id="61133">
        <source>POU name:</source>
        <translation>程序单元名称:</translation>
    </message>
    <message id="61134">
        <source>Description:</source>
        <translation>描述:</translation>
    </message>
    <message id="61135">
        <source>Enter function table name</source>
        <translation>输入函数表名称</translation>
    </message>
    <message id="61136">
        <source>Size:</source>
        <translation>大小:</translation>
    </message>
    <message id="61137">
        <source>Allocate</source>
        <translation>配置</translation>
    </message>
    <message id="61138">
        <source>Table size:</source>
        <translation>表格大小:</translation>
    </message>
    <message id="61139">
        <source>PR program settings</source>
        <translation>PR程序设置</translation>
    </message>
    <message id="61140">
        <source>PR table variable name:</source>
        <translation>PR表变量名称:</translation>
    </message>
    <message id="61141">
        <source>PR object name:</source>
        <translation>PR对象名称:</translation>
    </message>
    <message id="61142">
        <source>Function table:</source>
        <translation>函数表:</translation>
    </message>
    <message id="61143">
        <source>Number of PR programs:</source>
        <translation>PR程序总数:</translation>
    </message>
    <message id="61144">
        <source>Number of PR parameters:</source>
        <translation>PR参数个数:</translation>
    </message>
    <message id="61145">
        <source>PR POU to trigger:</source>
        <translation>PR待触发程序单元:</translation>
    </message>
    <message id="61146">
        <source>PR index variable:</source>
        <translation>PR索引值变量:</translation>
    </message>
    <message id="61147">
        <source>Parameter row</source>
        <translation>参数行</translation>
    </message>
    <message id="61148">
        <source>Format: Para1,Para2,Para3</source>
        <translation>格式: Para1,Para2,Para3</translation>
    </message>
    <message id="61149">
        <source>System POU</source>
        <translation>系统POU</translation>
    </message>
    <message id="61150">
        <source>User POU</source>
        <translation>用户POU</translation>
    </message>
    <message id="61151">
        <source>Lib-</source>
        <translation>函数库-</translation>
    </message>
    <message id="61152">
        <source>Enter the new name:</source>
        <translation>输入新名称:</translation>
    </message>
    <message id="61153">
        <source>Enter name and description</source>
        <translation>输入名称和描述</translation>
    </message>
    <message id="61154">
        <source>Select device</source>
        <translation>选择设备</translation>
    </message>
    <message id="61155">
        <source>Device type</source>
        <translation>设备类型</translation>
    </message>
    <message id="61156">
        <source>Device name</source>
        <translation>设备名称</translation>
    </message>
    <message id="61157">
        <source>Programs of the tasks</source>
        <translation>任务的程序</translation>
    </message>
    <message id="61158">
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message id="61159">
        <source>Program list</source>
        <translation>程序清单</translation>
    </message>
    <message id="61160">
        <source>Instructions</source>
        <translation>应用指令</translation>
    </message>
    <message id="61161">
        <source>Ok to delete the item?</source>
        <translation>确定删除此项目?</translation>
    </message>
    <message id="33357">
        <source>Import into project</source>
        <translation>导入项目</translation>
    </message>
    <message id="33360">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="61162">
        <source>Data exchange</source>
        <translation>数据交换</translation>
    </message>
    <message id="61163">
        <source>Open Data exchange file</source>
        <translation>打开数据交换档</translation>
    </message>
    <message id="61164">
        <source>DataExchange (*.zq2)</source>
        <translation>数据交换档 (*.zq2)</translation>
    </message>
    <message id="61165">
        <source>Exchange file</source>
        <translation>数据交换档</translation>
    </message>
    <message id="61166">
        <source>Compile...</source>
        <translation>编译...</translation>
    </message>
    <message id="61167">
        <source>Compile...FAIL!</source>
        <translation>编译...失败!</translation>
    </message>
    <message id="61168">
        <source>Error! Project is not match! </source>
        <translation>错误! 项目不符! </translation>
    </message>
    <message id="61169">
        <source>Read data from DUT...</source>
        <translation>从机器读取数据...</translation>
    </message>
    <message id="61170">
        <source>This stops the PLC program. Continue?</source>
        <translation>此动作即将停止PLC程序,确定吗?</translation>
    </message>
    <message id="61171">
        <source>Write data to DUT...</source>
        <translation>写入数据到机器...</translation>
    </message>
    <message id="61172">
        <source>Read data from "%1"...</source>
        <translation>从 "%1" 读取数据...</translation>
    </message>
    <message id="61173">
        <source>Saving data to "%1"...</source>
        <translation>保存数据到 "%1"...</translation>
    </message>
    <message id="61174">
        <source>Items from the project----------------------------------------</source>
        <translation>由项目提供之项目----------------------------------------</translation>
    </message>
    <message id="61175">
        <source>Items uploaded from the drive---------------------------------------</source>
        <translation>由机器上载之项目---------------------------------------</translation>
    </message>
    <message id="61176">
        <source>Program/DV area</source>
        <translation>程序区/DV区</translation>
    </message>
    <message id="61177">
        <source>Program and DV areas (the partition is downloaded with them)</source>
        <translation>程序区和DV区(分区组态将同步下载)</translation>
    </message>
    <message id="61178">
        <source>DH area</source>
        <translation>DH区</translation>
    </message>
    <message id="61179">
        <source>MH area</source>
        <translation>MH区</translation>
    </message>
    <message id="61180">
        <source>Parameters</source>
        <translation>参数</translation>
    </message>
    <message id="61181">
        <source>Enter the current machine key:</source>
        <translation>请输入原机码:</translation>
    </message>
    <message id="61182">
        <source>Show password</source>
        <translation>密码显示</translation>
    </message>
    <message id="61183">
        <source>Download machine key</source>
        <translation>机码下载</translation>
    </message>
    <message id="61184">
        <source>Save in project</source>
        <translation>保存在项目</translation>
    </message>
    <message id="61185">
        <source>Machine key settings</source>
        <translation>机码设置</translation>
    </message>
    <message id="61186">
        <source>Part number:</source>
        <translation>料号:</translation>
    </message>
    <message id="61187">
        <source>New machine key:</source>
        <translation>新机码:</translation>
    </message>
    <message id="61188">
        <source>Confirm new machine key:</source>
        <translation>新机码确认:</translation>
    </message>
    <message id="61189">
        <source>Machine key edit lock</source>
        <translation>机码编辑锁定</translation>
    </message>
    <message id="61190">
        <source>Set password:</source>
        <translation>密码设置:</translation>
    </message>
    <message id="61191">
        <source>Confirm password:</source>
        <translation>密码设置确认:</translation>
    </message>
    <message id="61192">
        <source>Error!</source>
        <translation>错误!</translation>
    </message>
    <message id="61193">
        <source>Saved!</source>
        <translation>已保存!</translation>
    </message>
    <message id="61194">
        <source>Memory partition sizes</source>
        <translation>内存分区大小配置</translation>
    </message>
    <message id="61195">
        <source>Restore defaults</source>
        <translation>还原成默认值</translation>
    </message>
    <message id="61196">
        <source>Save the project before compiling</source>
        <translation>编译前自动保存项目</translation>
    </message>
    <message id="61197">
        <source>Save the libraries before compiling</source>
        <translation>编译前自动保存函数库</translation>
    </message>
    <message id="61198">
        <source>Preview MSM in ladder</source>
        <translation>Ladder中预览MSM</translation>
    </message>
    <message id="61199">
        <source>ST optimisation</source>
        <translation>ST 优化</translation>
    </message>
    <message id="61200">
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message id="61201">
        <source>Back up the project automatically</source>
        <translation>项目自动备份保存</translation>
    </message>
    <message id="61202">
        <source>Enter the project password</source>
        <translation>请输入项目密码</translation>
    </message>
    <message id="61203">
        <source>Password:</source>
        <translation>密码:</translation>
    </message>
    <message id="61204">
        <source>Retry:%1/%2</source>
        <translation>重试:%1/%2</translation>
    </message>
    <message id="61205">
        <source>Retry:%1</source>
        <translation>重试:%1</translation>
    </message>
    <message id="61206">
        <source>Enter the current password</source>
        <translation>请输入原密码</translation>
    </message>
    <message id="61207">
        <source>Current password:</source>
        <translation>原密码:</translation>
    </message>
    <message id="61208">
        <source>Project password</source>
        <translation>项目密码设置</translation>
    </message>
    <message id="61209">
        <source>Limit the attempts</source>
        <translation>启动限制次数</translation>
    </message>
    <message id="61210">
        <source>Password (4-16 characters)</source>
        <translation>密码(4-16字符)</translation>
    </message>
    <message id="61211">
        <source>Confirm password</source>
        <translation>密码确认</translation>
    </message>
    <message id="61212">
        <source>Machine key</source>
        <translation>机码</translation>
    </message>
    <message id="61213">
        <source>Reverse:</source>
        <translation>反转:</translation>
    </message>
    <message id="61214">
        <source>Speed:</source>
        <translation>速度:</translation>
    </message>
    <message id="61215">
        <source>Bandwidth:</source>
        <translation>带宽:</translation>
    </message>
    <message id="61216">
        <source>Low-frequency stiffness:</source>
        <translation>低频刚性:</translation>
    </message>
    <message id="61217">
        <source>Inertia ratio:</source>
        <translation>惯量比:</translation>
    </message>
    <message id="61218">
        <source>P1-37 Load/motor inertia ratio :</source>
        <translation>P1-37 负载/马达惯量比 :</translation>
    </message>
    <message id="61219">
        <source>P2-00 Position loop proportional gain :</source>
        <translation>P2-00 位置回路比例增益 :</translation>
    </message>
    <message id="61220">
        <source>P2-02 Position loop feed-forward gain :</source>
        <translation>P2-02 位置回路前馈增益 :</translation>
    </message>
    <message id="61221">
        <source>P2-04 Speed loop proportional gain :</source>
        <translation>P2-04 速度回路比例增益 :</translation>
    </message>
    <message id="61222">
        <source>P2-06 Speed loop integral gain :</source>
        <translation>P2-06 速度回路积分增益 :</translation>
    </message>
    <message id="61223">
        <source>P2-25 Resonance low-pass filter :   0.1times</source>
        <translation>P2-25 共振抑制低通滤波 :   0.1times</translation>
    </message>
    <message id="61224">
        <source>P2-26 Disturbance rejection gain :</source>
        <translation>P2-26 外部干扰抵抗增益 :</translation>
    </message>
    <message id="61225">
        <source>P2-49 Speed detection filter and jitter suppression :</source>
        <translation>P2-49 速度检测滤波及微振抑制 :</translation>
    </message>
    <message id="61226">
        <source>P2-23 Notch filter frequency(1) :Hz(50~1000)</source>
        <translation>P2-23 共振抑制滤波频率(1) :Hz(50~1000)</translation>
    </message>
    <message id="61227">
        <source>P2-24 Notch filter attenuation(1) :dB(0~32)</source>
        <translation>P2-24 共振抑制Notch filter衰减率(1) :dB(0~32)</translation>
    </message>
    <message id="61228">
        <source>P2-43 Notch filter frequency(2) :Hz(50~2000)</source>
        <translation>P2-43 共振抑制滤波频率(2) :Hz(50~2000)</translation>
    </message>
    <message id="61229">
        <source>P2-44 Notch filter attenuation(2) :dB(0~32)</source>
        <translation>P2-44 共振抑制Notch filter衰减率(2) :dB(0~32)</translation>
    </message>
    <message id="61230">
        <source>P2-45 Notch filter frequency(3) :Hz(50~2000)</source>
        <translation>P2-45 共振抑制滤波频率(3) :Hz(50~2000)</translation>
    </message>
    <message id="61231">
        <source>P2-46 Notch filter attenuation(3) :dB(0~32)</source>
        <translation>P2-46 共振抑制Notch filter衰减率(3) :dB(0~32)</translation>
    </message>
    <message id="61232">
        <source>Acceleration to 3000 rpm (ms) :</source>
        <translation>加速到3000rpm时间(ms) :</translation>
    </message>
    <message id="61233">
        <source>Deceleration from 3000 rpm (ms) :</source>
        <translation>3000 rpm减速到0时间(ms) :</translation>
    </message>
    <message id="61234">
        <source>S-curve smoothing constant (ms) :</source>
        <translation>S形加减速平滑常数(ms) :</translation>
    </message>
    <message id="61235">
        <source>Jog speed (rpm)(6~3000) :</source>
        <translation>吋动速度(rpm)(6~3000) :</translation>
    </message>
    <message id="61236">
        <source>Actual acceleration time (ms) :</source>
        <translation>实际加速时间(ms) :</translation>
    </message>
    <message id="61237">
        <source>Actual deceleration time (ms) :</source>
        <translation>实际减速时间(ms) :</translation>
    </message>
    <message id="61238">
        <source>Current position:</source>
        <translation>目前位置:</translation>
    </message>
    <message id="61239">
        <source>Motor feedback position [user unit]</source>
        <translation>马达回授位置[user unit]</translation>
    </message>
    <message id="61240">
        <source>Interval:</source>
        <translation>时间间隔:</translation>
    </message>
    <message id="61241">
        <source>Load inertia ratio :</source>
        <translation>负载惯量比 :</translation>
    </message>
    <message id="61242">
        <source>Commissioning</source>
        <translation>调试</translation>
    </message>
    <message id="61243">
        <source>DO control by communication</source>
        <translation>启动DO通信控制</translation>
    </message>
    <message id="61244">
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message id="61245">
        <source>Gain calculation</source>
        <translation>增益计算</translation>
    </message>
    <message id="61246">
        <source>Calculate gains</source>
        <translation>计算增益</translation>
    </message>
    <message id="61247">
        <source>Read parameters</source>
        <translation>读取参数</translation>
    </message>
    <message id="61248">
        <source>Check the input range</source>
        <translation>输入范围检查</translation>
    </message>
    <message id="61249">
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message id="61250">
        <source>Position 1</source>
        <translation>定位1</translation>
    </message>
    <message id="61251">
        <source>Position 2</source>
        <translation>定位2</translation>
    </message>
    <message id="61252">
        <source>Write</source>
        <translation>写入</translation>
    </message>
    <message id="61253">
        <source>Jog</source>
        <translation>吋动</translation>
    </message>
    <message id="61254">
        <source>Alarm</source>
        <translation>警报</translation>
    </message>
    <message id="61255">
        <source>Rows %1 ~ %2 form a wrong diagram</source>
        <translation>行%1 ~ %2 为错误的图形</translation>
    </message>
    <message id="61256">
        <source>Editing is not allowed !!</source>
        <translation>禁止编辑 !!</translation>
    </message>
    <message id="61257">
        <source>Cannot insert here (1)! %1,%2,%3</source>
        <translation>此位置无法插入1!%1,%2,%3</translation>
    </message>
    <message id="61258">
        <source>Cannot insert here (2)! %1,%2,%3</source>
        <translation>此位置无法插入2!%1,%2,%3</translation>
    </message>
    <message id="61259">
        <source>Not enough room to edit; insert an empty row first!!</source>
        <translation>编辑空间不足，请先插入一空白行!!</translation>
    </message>
    <message id="61260">
        <source>Not enough room for the compare command!!</source>
        <translation>编辑空间不足，无法插入比较命令!!</translation>
    </message>
    <message id="61261">
        <source>A compare command cannot continue on the next row; insert an empty row first!!</source>
        <translation>比较命令无法接到下一行，请先插入一空白行!!</translation>
    </message>
    <message id="61262">
        <source>Copying is not allowed</source>
        <translation>禁止拷贝</translation>
    </message>
    <message id="61263">
        <source>Cutting is not allowed</source>
        <translation>禁止剪切</translation>
    </message>
    <message id="61264">
        <source>Pasting is not allowed</source>
        <translation>禁止粘贴</translation>
    </message>
    <message id="61265">
        <source>Not enough room</source>
        <translation>空间不足</translation>
    </message>
    <message id="61266">
        <source>Move the cursor to column %1 before pasting</source>
        <translation>请将光标移至 (列%1)的位置再做粘贴的功能</translation>
    </message>
    <message id="61267">
        <source>The ladder on the clipboard lacks data it refers to and cannot be pasted!!</source>
        <translation>剪贴板的阶梯图缺少它所引用的数据，无法粘贴!!</translation>
    </message>
    <message id="61268">
        <source>The API call settings are full; cannot paste!!</source>
        <translation>API 调用的设置已满，无法粘贴!!</translation>
    </message>
    <message id="61269">
        <source>Rows %1 ~ %2 form a wrong diagram</source>
        <translation>行%1 ~ %2 为错误的图形</translation>
    </message>
    <message id="61270">
        <source>Customize</source>
        <translation>自订</translation>
    </message>
    <message id="61271">
        <source>Toolbar name:</source>
        <translation>工具栏名称:</translation>
    </message>
    <message id="61272">
        <source>Categories:</source>
        <translation>类别:</translation>
    </message>
    <message id="61273">
        <source>Commands:</source>
        <translation>命令:</translation>
    </message>
    <message id="61274">
        <source>Toolbar:</source>
        <translation>工具栏:</translation>
    </message>
    <message id="61275">
        <source>Delete the toolbar "%1"?</source>
        <translation>删除工具栏 "%1"?</translation>
    </message>
    <message id="61276">
        <source>The toolbar already has this command.</source>
        <translation>工具栏已有此命令。</translation>
    </message>
    <message id="61277">
        <source>Windows</source>
        <translation>窗口</translation>
    </message>
    <message id="61278">
        <source>Activate</source>
        <translation>激活</translation>
    </message>
    <message id="61279">
        <source>Close window(s)</source>
        <translation>关闭窗口</translation>
    </message>
    <message id="61280">
        <source>ASCII(Size:4~10)</source>
        <translation>ASCII(长度:4~10)</translation>
    </message>
    <message id="61281">
        <source>msec</source>
        <translation>毫秒</translation>
    </message>
    <message id="61282">
        <source>PR Function Parameter Defination</source>
        <translation>PR函数参数定义</translation>
    </message>
    <message id="61283">
        <source>The name is defined but type is wrong!</source>
        <translation>名称已定义但类型错误!</translation>
    </message>
    <message id="61284">
        <source>The name is defined but the PLC not support this Area!</source>
        <translation>名称已定义但PLC不支持此区域!</translation>
    </message>
    <message id="61285">
        <source>The address type is wrong!</source>
        <translation>地址类型错误!</translation>
    </message>
    <message id="61286">
        <source>The variable name is not allowed!</source>
        <translation>不允许此变量名称!</translation>
    </message>
    <message id="61287">
        <source>API is not existed</source>
        <translation>API不存在</translation>
    </message>
    <message id="61288">
        <source>Password length must between 4~8!</source>
        <translation>密码长度必须在4~8之间!</translation>
    </message>
    <message id="61289">
        <source>Password is not match!</source>
        <translation>密码不符!</translation>
    </message>
    <message id="61290">
        <source>Table Name is empty!</source>
        <translation>表格名称空白!</translation>
    </message>
    <message id="61291">
        <source>Init Task just only supports MSM type!</source>
        <translation>初始化任务只支持MSM类型!</translation>
    </message>
    <message id="61292">
        <source>File is exist.Overwrite?</source>
        <translation>文件已存在。是否覆盖?</translation>
    </message>
    <message id="61293">
        <source>Export Fail!</source>
        <translation>导出失败!</translation>
    </message>
    <message id="61294">
        <source>File name is empty!</source>
        <translation>文件名称空白!</translation>
    </message>
    <message id="61295">
        <source>Path is empty!</source>
        <translation>路径空白!</translation>
    </message>
    <message id="61296">
        <source>Password not match!</source>
        <translation>密码不符!</translation>
    </message>
    <message id="61297">
        <source>No Pou is selected!</source>
        <translation>未选择POU!</translation>
    </message>
    <message id="61298">
        <source>Ok to delete the item and all its content?</source>
        <translation>确定删除此项目及其所有内容?</translation>
    </message>
    <message id="61299">
        <source>Save failed!</source>
        <translation>保存失败!</translation>
    </message>
    <message id="61300">
        <source>Save API Library?</source>
        <translation>保存API函数库?</translation>
    </message>
    <message id="61301">
        <source>Library Name is empty</source>
        <translation>函数库名称空白</translation>
    </message>
    <message id="61302">
        <source>Memory allocate faile</source>
        <translation>内存配置失败</translation>
    </message>
    <message id="61303">
        <source>Folder Name is empty</source>
        <translation>文件夹名称空白</translation>
    </message>
    <message id="61304">
        <source>Rename failed!</source>
        <translation>重命名失败!</translation>
    </message>
    <message id="61305">
        <source>Macro can't support Local Variable</source>
        <translation>宏不支持区域变量</translation>
    </message>
    <message id="61306">
        <source>Overwrite existed file?</source>
        <translation>覆盖已存在的文件?</translation>
    </message>
    <message id="61307">
        <source>Finished!</source>
        <translation>完成!</translation>
    </message>
    <message id="62700">
        <source>P5-01!=1)</source>
        <translation>P5-01 不等于 1!</translation>
    </message>
    <message id="62701">
        <source>Fail!</source>
        <translation>失败!</translation>
    </message>
    <message id="62702">
        <source>Speed:6~3000</source>
        <translation>速度:6~3000</translation>
    </message>
    <message id="62703">
        <source>Download Fail!</source>
        <translation>下载失败!</translation>
    </message>
    <message id="62704">
        <source>In Drive area is empty!</source>
        <translation>驱动器栏位是空的!</translation>
    </message>
    <message id="62705">
        <source>The jog release (%1) could not be written (%2)!
The drive was told to stop and has left commissioning mode; close the panel and open it again to go on.</source>
        <translation>无法写入吋动放开 (%1) (%2)!
已命令驱动器停止, 驱动器已离开调试模式; 请关闭面板后再打开以继续。</translation>
    </message>
    <message id="62706">
        <source>The jog release (%1) could not be written (%2), and the drive did not take the stop command (%3)!
Stop the axis at the machine.</source>
        <translation>无法写入吋动放开 (%1) (%2), 驱动器也未接受停止命令 (%3)!
请在机台上停止此轴。</translation>
    </message>
    <message id="62707">
        <source>P1-36 of axis %1 could not be restored (%2)!</source>
        <translation>无法还原 %1 轴的 P1-36 (%2)!</translation>
    </message>
    <message id="62708">
        <source>Could not leave commissioning mode (%1)!
The axes may still follow the panel's commands.</source>
        <translation>无法离开调试模式 (%1)!
各轴可能仍会依面板的命令动作。</translation>
    </message>
    <message id="62709">
        <source>the drive is offline</source>
        <translation>驱动器已离线</translation>
    </message>
    <message id="62710">
        <source>Data Can't be less than %1</source>
        <translation>数值不可小于 %1</translation>
    </message>
    <message id="62711">
        <source>Data Can't be Greater than %1</source>
        <translation>数值不可大于 %1</translation>
    </message>
    <message id="62712">
        <source>%1 range error!</source>
        <translation>%1 范围错误!</translation>
    </message>
    <message id="62713">
        <source>Download to Drive?</source>
        <translation>下载到驱动器?</translation>
    </message>
    <message id="62714">
        <source>Download to Drive</source>
        <translation>下载到驱动器</translation>
    </message>
    <message id="62715">
        <source>Turn Servo OFF before change Mode!
Ready to Change to Manual Tuning Mode?</source>
        <translation>变更模式前请先关闭伺服!
确定要切换到手动调机模式吗?</translation>
    </message>
    <message id="62716">
        <source>%1 Data Verify Error!</source>
        <translation>%1 数据验证错误!</translation>
    </message>
    <message id="62717">
        <source>No Alarm</source>
        <translation>无警报</translation>
    </message>
    <message id="62718">
        <source>Servo On</source>
        <translation>伺服启动</translation>
    </message>
    <message id="62719">
        <source>Servo Off</source>
        <translation>伺服关闭</translation>
    </message>
    <message id="62720">
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message id="62721">
        <source>Online</source>
        <translation>联机</translation>
    </message>
    <message id="62722">
        <source>%1 Axis</source>
        <translation>%1 轴</translation>
    </message>
    <message id="62723">
        <source>Static</source>
        <translation>静止</translation>
    </message>
    <message id="62724">
        <source>max=%1)</source>
        <translation>最大值=%1)</translation>
    </message>
    <message id="62725">
        <source>JOG:</source>
        <translation>吋动:</translation>
    </message>
    <message id="62726">
        <source>Can't find the variable!</source>
        <translation>找不到此变量!</translation>
    </message>
    <message id="62727">
        <source>value range:0~32767</source>
        <translation>数值范围:0~32767</translation>
    </message>
    <message id="62728">
        <source>Cant find the words!</source>
        <translation>找不到这些字!</translation>
    </message>
    <message id="62729">
        <source>%1Word is replaced</source>
        <translation>已替换 %1 个字</translation>
    </message>
    <message id="62730">
        <source>Not support Object Array!</source>
        <translation>不支持对象数组!</translation>
    </message>
    <message id="62731">
        <source>Not support BOOL Array!</source>
        <translation>不支持 BOOL 数组!</translation>
    </message>
    <message id="62732">
        <source>Invalid size</source>
        <translation>大小无效</translation>
    </message>
    <message id="62733">
        <source>Input Error!</source>
        <translation>输入错误!</translation>
    </message>
    <message id="62734">
        <source>The input exceeded the range!</source>
        <translation>输入超出范围!</translation>
    </message>
    <message id="62735">
        <source>"%1" is launched for the task</source>
        <translation>"%1" 在此任务中被触发启动</translation>
    </message>
    <message id="62736">
        <source>Memory Overlay!!</source>
        <translation>内存重叠!!</translation>
    </message>
    <message id="62737">
        <source>The ladder has no room for the rows this edit needs (more than %1 rows).</source>
        <translation>梯形图没有足够的行容纳此编辑 (超过 %1 行)。</translation>
    </message>
    <message id="62738">
        <source>The API call cannot be placed here; nothing was inserted.</source>
        <translation>API 调用无法放在此处; 没有插入任何东西。</translation>
    </message>
    <message id="62739">
        <source>Function:%1.%2(...)</source>
        <translation>函数:%1.%2(...)</translation>
    </message>
    <message id="62740">
        <source>There is no object of the class %1: declare one first!</source>
        <translation>没有类 %1 的对象: 请先声明一个!</translation>
    </message>
    <message id="62741">
        <source>Parameter is empty!</source>
        <translation>参数是空的!</translation>
    </message>
    <message id="62742">
        <source>The TRIGGER box cannot be placed here; nothing was inserted.</source>
        <translation>TRIGGER 方块无法放在此处; 没有插入任何东西。</translation>
    </message>
    <message id="62743">
        <source>Symbol Setting(%1)</source>
        <translation>符号设置(%1)</translation>
    </message>
    <message id="62744">
        <source>PLC not support this Area!</source>
        <translation>PLC不支持此区域!</translation>
    </message>
    <message id="62745">
        <source>The relay type is error!</source>
        <translation>继电器类型错误!</translation>
    </message>
    <message id="62746">
        <source>The element cannot be placed at the cursor; nothing was added!</source>
        <translation>此元件无法放在光标处; 没有加入任何东西!</translation>
    </message>
    <message id="62747">
        <source>Line %1: %2</source>
        <translation>第 %1 行: %2</translation>
    </message>
    <message id="62748">
        <source>The file holds a NUL character: it is not a variable file.</source>
        <translation>文件含有 NUL 字符: 这不是变量文件。</translation>
    </message>
    <message id="62749">
        <source>The file is not UTF-8 text.</source>
        <translation>文件不是 UTF-8 文本。</translation>
    </message>
    <message id="62750">
        <source>a field is longer than %1 characters</source>
        <translation>有字段长度超过 %1 个字符</translation>
    </message>
    <message id="62751">
        <source>a column is missing</source>
        <translation>缺少一个字段</translation>
    </message>
    <message id="62752">
        <source>the initial value has no closing quote</source>
        <translation>初始值缺少结尾的引号</translation>
    </message>
    <message id="62753">
        <source>Cannot read the file: %1</source>
        <translation>无法读取文件: %1</translation>
    </message>
    <message id="62754">
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1: %2</translation>
    </message>
    <message id="62755">
        <source>%1 is larger than %2 MB: it is not a variable file.</source>
        <translation>%1 大于 %2 MB: 这不是变量文件。</translation>
    </message>
    <message id="62756">
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1: %2</translation>
    </message>
    <message id="62757">
        <source>not a variable line</source>
        <translation>不是变量行</translation>
    </message>
    <message id="62758">
        <source>%1 not found</source>
        <translation>找不到 %1</translation>
    </message>
    <message id="62759">
        <source>Wrong operation</source>
        <translation>错误的操作</translation>
    </message>
    <message id="62760">
        <source>%1 is a link: it is not copied</source>
        <translation>%1 是链接: 不会复制</translation>
    </message>
    <message id="62761">
        <source>%1: the folder could not be made</source>
        <translation>%1: 无法创建文件夹</translation>
    </message>
    <message id="62762">
        <source>Cannot create the folder %1</source>
        <translation>无法创建文件夹 %1</translation>
    </message>
    <message id="62763">
        <source>Cannot remove the folder %1</source>
        <translation>无法删除文件夹 %1</translation>
    </message>
    <message id="62764">
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message id="62765">
        <source>%1 is read olny. Do you want delete it?</source>
        <translation>%1 是只读文件。要删除吗?</translation>
    </message>
    <message id="62766">
        <source>The images folder %1 could not be renamed to %2.</source>
        <translation>无法将图片文件夹 %1 重命名为 %2。</translation>
    </message>
    <message id="62767">
        <source>The library file %1 could not be deleted.</source>
        <translation>无法删除函数库文件 %1。</translation>
    </message>
    <message id="62768">
        <source>The folder %1 could not be made.</source>
        <translation>无法创建文件夹 %1。</translation>
    </message>
    <message id="62769">
        <source>Set Cyclic Time(1~1600)msec</source>
        <translation>设置周期时间(1~1600)毫秒</translation>
    </message>
    <message id="62770">
        <source>Please enter the Device Name</source>
        <translation>请输入设备名称</translation>
    </message>
    <message id="62771">
        <source>Please select one item only!</source>
        <translation>请只选择一个项目!</translation>
    </message>
    <message id="62772">
        <source>Export Pou</source>
        <translation>导出 POU</translation>
    </message>
    <message id="62773">
        <source>Import Pou</source>
        <translation>导入 POU</translation>
    </message>
    <message id="62774">
        <source>POU List (*.mlb)</source>
        <translation>POU 列表 (*.mlb)</translation>
    </message>
    <message id="62776">
        <source>No link!</source>
        <translation>没有连接!</translation>
    </message>
    <message id="62777">
        <source>PC Reg error!</source>
        <translation>PC 寄存器错误!</translation>
    </message>
    <message id="62778">
        <source>Communication:0x300 error!</source>
        <translation>通讯:0x300 错误!</translation>
    </message>
    <message id="62779">
        <source>Read Para configurate:</source>
        <translation>读取参数配置:</translation>
    </message>
    <message id="62780">
        <source>Save Image</source>
        <translation>保存映像文件</translation>
    </message>
    <message id="62781">
        <source>COM%1,Station:%2</source>
        <translation>COM%1,站号:%2</translation>
    </message>
    <message id="62782">
        <source>MH:128(Words)</source>
        <translation>MH:128(字)</translation>
    </message>
    <message id="62783">
        <source>DV Auto Address start at:</source>
        <translation>DV 自动地址起始于:</translation>
    </message>
    <message id="62784">
        <source>DH Auto Address start at:</source>
        <translation>DH 自动地址起始于:</translation>
    </message>
    <message id="62785">
        <source>KEEP</source>
        <translation>保留</translation>
    </message>
    <message id="62786">
        <source>no drive answered on COM%1 (%2) as station %3</source>
        <translation>COM%1 (%2) 上没有站号 %3 的驱动器响应</translation>
    </message>
    <message id="62787">
        <source>the link settings were cancelled</source>
        <translation>已取消通讯设置</translation>
    </message>
    <message id="62788">
        <source> Reading Error!</source>
        <translation> 读取错误!</translation>
    </message>
    <message id="62789">
        <source>Monitor &gt;50 words!</source>
        <translation>监控超过 50 字!</translation>
    </message>
    <message id="62790">
        <source>Monitor 0 words!</source>
        <translation>监控 0 字!</translation>
    </message>
    <message id="62791">
        <source>%1(Program Size:[%2 / %3]Words)</source>
        <translation>%1(程序大小:[%2 / %3]字)</translation>
    </message>
    <message id="62792">
        <source>CPU Register</source>
        <translation>CPU 寄存器</translation>
    </message>
    <message id="62793">
        <source>ACC New Value Error : </source>
        <translation>ACC 新数值错误 : </translation>
    </message>
    <message id="62794">
        <source>API Name is empty</source>
        <translation>API 名称是空的</translation>
    </message>
    <message id="62795">
        <source>%1 is too large to copy</source>
        <translation>%1 太大, 无法复制</translation>
    </message>
    <message id="62796">
        <source>COM%1 (%2) could not be opened</source>
        <translation>无法打开 COM%1 (%2)</translation>
    </message>
    <message id="62797">
        <source>The file does not exist.</source>
        <translation>文件不存在。</translation>
    </message>
    <message id="62798">
        <source>API is not support object!</source>
        <translation>API 不支持对象!</translation>
    </message>
    <message id="61308">
        <source>Unsupported file!</source>
        <translation>不支持的文件!</translation>
    </message>
    <message id="61309">
        <source>The library is already in the library folder.</source>
        <translation>函数库已在函数库文件夹中。</translation>
    </message>
    <message id="61310">
        <source>The library is existed,overwrite?</source>
        <translation>函数库已存在，是否覆盖?</translation>
    </message>
    <message id="61311">
        <source>Import failed!</source>
        <translation>导入失败!</translation>
    </message>
    <message id="61312">
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message id="61313">
        <source>Open Library A:</source>
        <translation>打开函数库A:</translation>
    </message>
    <message id="61314">
        <source>Open Library B:</source>
        <translation>打开函数库B:</translation>
    </message>
    <message id="61315">
        <source>Save All API Library?</source>
        <translation>保存全部API函数库?</translation>
    </message>
    <message id="33825">
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message id="33926">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="61316">
        <source>The DH area is larger than the drive's setting and would overwrite other areas. Continue?</source>
        <translation>DH区的大小比机器上所设置的大小还大,这样会盖掉其他的分区,确定要继续吗?</translation>
    </message>
    <message id="61317">
        <source>Macro</source>
        <translation>宏</translation>
    </message>
    <message id="62000">
        <source>&amp;New</source>
        <translation>新建(&amp;N)</translation>
    </message>
    <message id="62001">
        <source>&amp;Rename</source>
        <translation>重命名(&amp;R)</translation>
    </message>
    <message id="62002">
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message id="62003">
        <source>Toolbars</source>
        <translation>工具栏</translation>
    </message>
    <message id="62004">
        <source>&amp;Add &gt;&gt;</source>
        <translation>添加(&amp;A) &gt;&gt;</translation>
    </message>
    <message id="62005">
        <source>Re&amp;move</source>
        <translation>移除(&amp;M)</translation>
    </message>
    <message id="62006">
        <source>Move &amp;Up</source>
        <translation>上移(&amp;U)</translation>
    </message>
    <message id="62007">
        <source>Move Do&amp;wn</source>
        <translation>下移(&amp;W)</translation>
    </message>
    <message id="62008">
        <source>Commands</source>
        <translation>命令</translation>
    </message>
    <message id="62009">
        <source>Enter a name for the toolbar.</source>
        <translation>请输入工具栏名称。</translation>
    </message>
    <message id="62010">
        <source>A toolbar name has at most %1 characters.</source>
        <translation>工具栏名称最多 %1 个字符。</translation>
    </message>
    <message id="62011">
        <source>A toolbar named "%1" already exists.</source>
        <translation>名称为“%1”的工具栏已存在。</translation>
    </message>
    <message id="62012">
        <source>No more than %1 toolbars of your own can be made.</source>
        <translation>自定义工具栏最多只能建立 %1 个。</translation>
    </message>
    <message id="62013">
        <source>Only a toolbar of your own can be renamed.</source>
        <translation>只有自定义的工具栏可以重命名。</translation>
    </message>
    <message id="62014">
        <source>A toolbar holds at most %1 commands.</source>
        <translation>一个工具栏最多放 %1 个命令。</translation>
    </message>
    <message id="62015">
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message id="62016">
        <source>Overwrite</source>
        <translation>改写</translation>
    </message>
    <message id="62017">
        <source>(Pass)Port %1:'%2'</source>
        <translation>(成功)端口 %1:'%2'</translation>
    </message>
    <message id="62018">
        <source>(Fail)Port %1:'%2'</source>
        <translation>(失败)端口 %1:'%2'</translation>
    </message>
    <message id="62019">
        <source>Slot:</source>
        <translation>槽位:</translation>
    </message>
    <message id="62020">
        <source>Task:</source>
        <translation>工作:</translation>
    </message>
    <message id="62021">
        <source>Axis:</source>
        <translation>轴:</translation>
    </message>
    <message id="62022">
        <source>Row:%1,Col:%2 [%3]</source>
        <translation>行:%1,列:%2 [%3]</translation>
    </message>
    <message id="62023">
        <source>ON  </source>
        <translation>开  </translation>
    </message>
    <message id="62024">
        <source>off </source>
        <translation>关  </translation>
    </message>
    <message id="62050">
        <source>Not a Correct  Hex Value!</source>
        <translation>不是正确的十六进制数值!</translation>
    </message>
    <message id="62051">
        <source>Not a Correct Value !</source>
        <translation>不是正确的数值 !</translation>
    </message>
    <message id="62052">
        <source>Not a Correct Float Value !</source>
        <translation>不是正确的浮点数值 !</translation>
    </message>
    <message id="62053">
        <source>Not Defined or Not Allowed !</source>
        <translation>未定义或不允许 !</translation>
    </message>
    <message id="62054">
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message id="62055">
        <source>Stp</source>
        <translation>Stp</translation>
    </message>
    <message id="63950">
        <source>RUN</source>
        <translation>运行</translation>
    </message>
    <message id="63951">
        <source>STOP</source>
        <translation>停止</translation>
    </message>
    <message id="63952">
        <source>Match.</source>
        <translation>Match.</translation>
    </message>
    <message id="63953">
        <source>It is unmatched!</source>
        <translation>It is unmatched!</translation>
    </message>
    <message id="62056">
        <source>End</source>
        <translation>End</translation>
    </message>
    <message id="62057">
        <source>Hld</source>
        <translation>Hld</translation>
    </message>
    <message id="62058">
        <source>ServoOn</source>
        <translation>伺服启动</translation>
    </message>
    <message id="62059">
        <source>ServoOff</source>
        <translation>伺服关闭</translation>
    </message>
    <message id="62060">
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message id="62061">
        <source>Task %1 Not Run!</source>
        <translation>任务 %1 未运行!</translation>
    </message>
    <message id="62062">
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message id="62063">
        <source>Hold the Task?</source>
        <translation>暂停此任务?</translation>
    </message>
    <message id="62064">
        <source>Please compile the project!</source>
        <translation>请先编译项目!</translation>
    </message>
    <message id="62065">
        <source>Compiling...</source>
        <translation>编译中...</translation>
    </message>
    <message id="62066">
        <source>Compile OK , No Errors Found !</source>
        <translation>编译成功, 没有发现错误 !</translation>
    </message>
    <message id="62067">
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message id="62068">
        <source>%1 Errors Found:%2</source>
        <translation>发现 %1 个错误:%2</translation>
    </message>
    <message id="62069">
        <source>Failed !</source>
        <translation>失败 !</translation>
    </message>
    <message id="62070">
        <source>Fail</source>
        <translation>失败</translation>
    </message>
    <message id="62071">
        <source>Program too long: %1 lines, at most %2 lines allowed !</source>
        <translation>程序太长: %1 行, 最多允许 %2 行 !</translation>
    </message>
    <message id="62072">
        <source>Convert [%1] to MSM...</source>
        <translation>转换 [%1] 为 MSM...</translation>
    </message>
    <message id="62073">
        <source>Type error:</source>
        <translation>类型错误:</translation>
    </message>
    <message id="62074">
        <source>Macro Name is not existed:</source>
        <translation>宏名称不存在:</translation>
    </message>
    <message id="62075">
        <source>is not existed:</source>
        <translation>不存在:</translation>
    </message>
    <message id="62076">
        <source>[Row:%1,Col:%2]</source>
        <translation>[行:%1,列:%2]</translation>
    </message>
    <message id="62077">
        <source>Address error:[Row:%1, Col:%2]</source>
        <translation>错误地址:[行:%1, 列:%2]</translation>
    </message>
    <message id="62078">
        <source>A block branch holds only empty elements:[Row:%1, Col:%2]</source>
        <translation>区块分支只含空元素:[行:%1, 列:%2]</translation>
    </message>
    <message id="62079">
        <source>Ladder calls API:%1:%2 with a wrong number of parameters!</source>
        <translation>Ladder调用API:%1:%2 参数个数不正确!</translation>
    </message>
    <message id="62080">
        <source>Address error: row %1</source>
        <translation>错误地址: 行 %1</translation>
    </message>
    <message id="62081">
        <source>Address error: rows %1 ~ %2</source>
        <translation>错误地址: 行 %1 ~ %2</translation>
    </message>
    <message id="62082">
        <source>Program compilation failed!</source>
        <translation>程序编译失败!</translation>
    </message>
    <message id="62083">
        <source>API:%1:%2 is not existed!</source>
        <translation>API:%1:%2 不存在!</translation>
    </message>
    <message id="62084">
        <source>Address range is error!</source>
        <translation>地址范围错误!</translation>
    </message>
    <message id="62099">
        <source>[%1]%2 range is too small!</source>
        <translation>[%1]%2 范围太小!</translation>
    </message>
    <message id="62093">
        <source>Download completely.</source>
        <translation>下载完成。</translation>
    </message>
    <message id="62094">
        <source>Download Fail(P5_02 check error)!</source>
        <translation>下载失败(P5_02 检查错误)!</translation>
    </message>
    <message id="62095">
        <source>Allocate Var Address init  fail!</source>
        <translation>变量地址分配初始化失败!</translation>
    </message>
    <message id="62096">
        <source>Allocate Var Addr fail!</source>
        <translation>变量地址分配失败!</translation>
    </message>
    <message id="62097">
        <source>Address error!</source>
        <translation>地址错误!</translation>
    </message>
    <message id="62600">
        <source>Address range[%1:%2] is error!</source>
        <translation>地址范围[%1:%2]错误!</translation>
    </message>
    <message id="62086">
        <source>Size error!</source>
        <translation>大小错误!</translation>
    </message>
    <message id="62087">
        <source>Variable name:%1 is existed!</source>
        <translation>变量名称:%1 已存在!</translation>
    </message>
    <message id="62088">
        <source>Directory is too large!</source>
        <translation>目录路径过长!</translation>
    </message>
    <message id="62098">
        <source>Failed to run %1</source>
        <translation>执行%1失败</translation>
    </message>
    <message id="62090">
        <source>Set debug mode error!</source>
        <translation>设置调试模式错误!</translation>
    </message>
    <message id="62091">
        <source>Read 0x406 Fail!</source>
        <translation>读取 0x406 失败!</translation>
    </message>
    <message id="62092">
        <source>Write 0x406 Fail!</source>
        <translation>写入 0x406 失败!</translation>
    </message>
    <message id="62601">
        <source>Write 0x208 %1 Fail!</source>
        <translation>写入 0x208 %1 失败!</translation>
    </message>
    <message id="62085">
        <source>Exceed the variable name size:4095!</source>
        <translation>超出变量名称数量上限:4095!</translation>
    </message>
    <message id="62610">
        <source>Exceed the macro setting size:4095!</source>
        <translation>超出宏设置数量上限:4095!</translation>
    </message>
    <message id="62611">
        <source>Exceed the API setting size:%1!</source>
        <translation>超出API设置数量上限:%1!</translation>
    </message>
    <message id="62602">
        <source>Address is empty</source>
        <translation>地址为空</translation>
    </message>
    <message id="62603">
        <source>The Address is overlap,confirm?</source>
        <translation>地址重叠,确定吗?</translation>
    </message>
    <message id="62604">
        <source>Address  range is error!</source>
        <translation>地址范围错误!</translation>
    </message>
    <message id="62605">
        <source>Variable Name can not be the same as instruction!</source>
        <translation>变量名称不可与指令相同!</translation>
    </message>
    <message id="62606">
        <source>Variable Name is not allowed!</source>
        <translation>不允许的变量名称!</translation>
    </message>
    <message id="62607">
        <source>Variable Name is duplicated!</source>
        <translation>变量名称重复!</translation>
    </message>
    <message id="62608">
        <source>Initial value does not fit the type!</source>
        <translation>初始值不符合数据类型!</translation>
    </message>
    <message id="62609">
        <source>Data type is unknown!</source>
        <translation>未知的数据类型!</translation>
    </message>
    <message id="62089">
        <source>The %1 editor is not available in this version.</source>
        <translation>此版本不提供%1编辑器。</translation>
    </message>
    <message id="62612">
        <source>Comm port not opened !</source>
        <translation>通讯端口未打开 !</translation>
    </message>
    <message id="62613">
        <source>Enable Hidden Paras fail!</source>
        <translation>开启隐藏参数失败!</translation>
    </message>
    <message id="62614">
        <source>%1 Compile Error</source>
        <translation>%1 编译错误</translation>
    </message>
    <message id="62615">
        <source>Read P5_01 error</source>
        <translation>读取 P5_01 错误</translation>
    </message>
    <message id="62616">
        <source>Enable P5-01 %1 error!</source>
        <translation>设置 P5-01 为 %1 错误!</translation>
    </message>
    <message id="62617">
        <source>BurnActionForQ7 Only!</source>
        <translation>此烧录动作仅适用于 Q7!</translation>
    </message>
    <message id="62618">
        <source>P2-08 set %1 fail!</source>
        <translation>P2-08 设为 %1 失败!</translation>
    </message>
    <message id="62619">
        <source>Enable EnterUserProgMode fail!</source>
        <translation>进入用户程序模式失败!</translation>
    </message>
    <message id="62620">
        <source>%1 Error!</source>
        <translation>%1 错误!</translation>
    </message>
    <message id="62621">
        <source>Write %1 size error!</source>
        <translation>写入 %1 大小错误!</translation>
    </message>
    <message id="62622">
        <source>Write %1 error!</source>
        <translation>写入 %1 错误!</translation>
    </message>
    <message id="62623">
        <source>%1 size error!</source>
        <translation>%1 大小错误!</translation>
    </message>
    <message id="62624">
        <source>%1 error!</source>
        <translation>%1 错误!</translation>
    </message>
    <message id="62625">
        <source>%1' version is not matched!</source>
        <translation>%1 版本不符!</translation>
    </message>
    <message id="62626">
        <source>%1=%2 download fail</source>
        <translation>%1=%2 下载失败</translation>
    </message>
    <message id="62627">
        <source>Fail to download Programe content!</source>
        <translation>下载程序内容失败!</translation>
    </message>
    <message id="62628">
        <source>Machine key must be at most 10 ASCII characters!</source>
        <translation>机码最多 10 个 ASCII 字符!</translation>
    </message>
    <message id="62629">
        <source>Fail to download %1 content!</source>
        <translation>下载 %1 内容失败!</translation>
    </message>
    <message id="62630">
        <source>Fail to Get Task Stack value!</source>
        <translation>读取任务堆栈值失败!</translation>
    </message>
    <message id="62631">
        <source>Object version checking error!</source>
        <translation>对象版本检查错误!</translation>
    </message>
    <message id="62632">
        <source>Fail to get %1 Version!</source>
        <translation>读取 %1 版本失败!</translation>
    </message>
    <message id="62633">
        <source>Not support VRKA-K type !</source>
        <translation>不支持 VRKA-K 机型 !</translation>
    </message>
    <message id="62634">
        <source>Please update the firmware version to v3005_Sub1 or the later version!</source>
        <translation>请将固件更新至 v3005_Sub1 或更新的版本!</translation>
    </message>
    <message id="62635">
        <source>%1 fail!</source>
        <translation>%1 失败!</translation>
    </message>
    <message id="62636">
        <source>Station number out of range (0 to 15)!</source>
        <translation>站号超出范围 (0 到 15)!</translation>
    </message>
    <message id="62637">
        <source>Get TWXNET status error!</source>
        <translation>读取 TWXNET 状态错误!</translation>
    </message>
    <message id="62638">
        <source>No built program to download: build the project first!</source>
        <translation>没有已编译的程序可下载: 请先编译项目!</translation>
    </message>
    <message id="62639">
        <source>Enable Hidden Paras...</source>
        <translation>开启隐藏参数...</translation>
    </message>
    <message id="62640">
        <source>Write Section size...</source>
        <translation>写入分区大小...</translation>
    </message>
    <message id="62641">
        <source>Init burning ...</source>
        <translation>烧录初始化 ...</translation>
    </message>
    <message id="62642">
        <source> Download Section_DV Vars.........</source>
        <translation> 下载 DV 分区变量.........</translation>
    </message>
    <message id="62643">
        <source> Download Section_P Vars...</source>
        <translation> 下载 P 分区程序...</translation>
    </message>
    <message id="62644">
        <source>Verifying...</source>
        <translation>验证中...</translation>
    </message>
    <message id="62645">
        <source>Complete!</source>
        <translation>完成!</translation>
    </message>
    <message id="62646">
        <source>Read Section size...</source>
        <translation>读取分区大小...</translation>
    </message>
    <message id="62647">
        <source>The drive reports a %1 size of %2 words (0 to %3 allowed)!</source>
        <translation>驱动器报告的 %1 大小为 %2 字 (允许 0 到 %3)!</translation>
    </message>
    <message id="62648">
        <source>The drive's program of %1 words does not fit the code buffer of %2 words!</source>
        <translation>驱动器的程序有 %1 字, 超出 %2 字的代码缓冲区!</translation>
    </message>
    <message id="62649">
        <source>Read Object Code error!</source>
        <translation>读取目标代码错误!</translation>
    </message>
    <message id="62650">
        <source>The drive reports automatic DV words %1 to %2 outside its DV size of %3 words!</source>
        <translation>驱动器报告的自动 DV 字 %1 到 %2 超出其 %3 字的 DV 大小!</translation>
    </message>
    <message id="62651">
        <source> Enable P5-01...</source>
        <translation> 设置 P5-01...</translation>
    </message>
    <message id="62652">
        <source>Inst : %1(%2) is not support.Please update firmware!</source>
        <translation>指令 : %1(%2) 不支持, 请更新固件!</translation>
    </message>
    <message id="62653">
        <source>Not Found</source>
        <translation>找不到</translation>
    </message>
    <message id="62654">
        <source>Start...</source>
        <translation>开始...</translation>
    </message>
    <message id="62655">
        <source>Compile %1 POU...</source>
        <translation>编译 %1 POU...</translation>
    </message>
    <message id="62656">
        <source>Compile Program POU...</source>
        <translation>编译程序 POU...</translation>
    </message>
    <message id="62657">
        <source>Compile API...</source>
        <translation>编译 API...</translation>
    </message>
    <message id="62658">
        <source>Compile DevicePOU...</source>
        <translation>编译设备 POU...</translation>
    </message>
    <message id="62659">
        <source>Program size is exceeded!</source>
        <translation>程序大小超出上限!</translation>
    </message>
    <message id="62660">
        <source>Finished.</source>
        <translation>完成.</translation>
    </message>
    <message id="62661">
        <source>Build stopped: %1</source>
        <translation>编译中止: %1</translation>
    </message>
    <message id="62662">
        <source>Download Fail(P5_02)!</source>
        <translation>下载失败(P5_02)!</translation>
    </message>
    <message id="62663">
        <source>No drive command set!</source>
        <translation>没有驱动器命令集!</translation>
    </message>
    <message id="62664">
        <source>The image holds no program to write.</source>
        <translation>映像文件中没有可写入的程序.</translation>
    </message>
    <message id="62665">
        <source>The image holds no MH words to write.</source>
        <translation>映像文件中没有可写入的 MH 字.</translation>
    </message>
    <message id="62666">
        <source>No parameter set to write.</source>
        <translation>没有可写入的参数组.</translation>
    </message>
    <message id="62667">
        <source>The parameters were not written (%1).</source>
        <translation>参数未写入 (%1).</translation>
    </message>
    <message id="62668">
        <source>Parameters not written: %1</source>
        <translation>未写入的参数: %1</translation>
    </message>
    <message id="62669">
        <source>The drive reports a negative DV length.</source>
        <translation>驱动器报告的 DV 长度为负值.</translation>
    </message>
    <message id="62670">
        <source>The drive reports a negative DH size.</source>
        <translation>驱动器报告的 DH 大小为负值.</translation>
    </message>
    <message id="62671">
        <source>The assembler holds no program.</source>
        <translation>汇编器中没有程序.</translation>
    </message>
    <message id="62672">
        <source>No project to take the program from.</source>
        <translation>没有可获取程序的项目.</translation>
    </message>
    <message id="62673">
        <source>No parameter set to save with the image.</source>
        <translation>没有可与映像文件一起保存的参数组.</translation>
    </message>
    <message id="62674">
        <source>No image to read.</source>
        <translation>没有可读取的映像文件.</translation>
    </message>
    <message id="62675">
        <source>The image has no "%1" stream.</source>
        <translation>映像文件中没有 "%1" 数据流.</translation>
    </message>
    <message id="62676">
        <source>The image's "%1" stream is damaged.</source>
        <translation>映像文件的 "%1" 数据流已损坏.</translation>
    </message>
    <message id="62677">
        <source>No parameter set to load the image into.</source>
        <translation>没有可载入映像文件的参数组.</translation>
    </message>
    <message id="62678">
        <source>The image's parameters are damaged.</source>
        <translation>映像文件的参数已损坏.</translation>
    </message>
    <message id="62679">
        <source>The image could not be written.</source>
        <translation>无法写入映像文件.</translation>
    </message>
    <message id="62680">
        <source>The image's %1 is negative (%2).</source>
        <translation>映像文件的 %1 为负值 (%2).</translation>
    </message>
    <message id="62681">
        <source>The image's actual DV length %1 exceeds its DV section size %2.</source>
        <translation>映像文件的实际 DV 长度 %1 超出其 DV 分区大小 %2.</translation>
    </message>
    <message id="62682">
        <source>The image's auto-DV words %1 to %2 lie outside its DV section size %3.</source>
        <translation>映像文件的自动 DV 字 %1 到 %2 超出其 DV 分区大小 %3.</translation>
    </message>
    <message id="62683">
        <source>The image holds %1 %2 words where its size says %3.</source>
        <translation>映像文件有 %1 个 %2 字, 但其大小记载为 %3.</translation>
    </message>
    <message id="62684">
        <source>The image holds %1 MH words; it can hold 128 or none.</source>
        <translation>映像文件有 %1 个 MH 字; 只能是 128 个或没有.</translation>
    </message>
    <message id="62960">
        <source>The image's program words do not match its checksum (FCS %1, computed %2): the file was changed after it was written.</source>
        <translation>映像文件的程序字与其校验码不符 (FCS %1, 计算值 %2): 文件在写入后已被更改.</translation>
    </message>
    <message id="62961">
        <source>The final checksum in the image's program does not match its DV words: the file was changed after it was written.</source>
        <translation>映像文件程序中的最终校验码与其 DV 字不符: 文件在写入后已被更改.</translation>
    </message>
    <message id="62962">
        <source>The drive stopped answering during the image read, while %1.</source>
        <translation>读取映像时驱动器停止响应, 于%1时.</translation>
    </message>
    <message id="62963">
        <source>reading the parameters</source>
        <translation>读取参数</translation>
    </message>
    <message id="62964">
        <source>opening the hidden parameters</source>
        <translation>开启隐藏参数</translation>
    </message>
    <message id="62965">
        <source>reading the section sizes</source>
        <translation>读取分区大小</translation>
    </message>
    <message id="62966">
        <source>reading the %1 words</source>
        <translation>读取 %1 字</translation>
    </message>
    <message id="62967">
        <source>closing the hidden parameters</source>
        <translation>关闭隐藏参数</translation>
    </message>
    <message id="62968">
        <source>stopping the program</source>
        <translation>停止程序</translation>
    </message>
    <message id="62969">
        <source>The image is read from a stopped drive: reading it stops the PLC program (P5-01 0), and the program stays stopped afterwards. Stop the program and read the drive?</source>
        <translation>映像须从停止的驱动器读取: 读取会停止PLC程序 (P5-01 0), 之后程序保持停止. 确定停止程序并读取驱动器吗?</translation>
    </message>
    <message id="62970">
        <source>Nothing was read: the PLC program keeps running.</source>
        <translation>未读取任何数据: PLC程序继续运行.</translation>
    </message>
    <message id="62971">
        <source>The PLC program was stopped (P5-01 0).</source>
        <translation>PLC程序已停止 (P5-01 0).</translation>
    </message>
    <message id="62685">
        <source>Exceed the trigger setting size:4095!</source>
        <translation>超出触发设置数量上限:4095!</translation>
    </message>
    <message id="62686">
        <source>Exceed the jump setting size:4095!</source>
        <translation>超出跳转设置数量上限:4095!</translation>
    </message>
    <message id="62687">
        <source>Invalid file handle. Error is %1.[CAPI_Mgr::scanLibByType]</source>
        <translation>无效的文件句柄. 错误码 %1.[CAPI_Mgr::scanLibByType]</translation>
    </message>
    <message id="62688">
        <source>FindNextFile error. Error is %1.</source>
        <translation>读取文件夹内容错误. 错误码 %1.</translation>
    </message>
    <message id="62689">
        <source>Fail!</source>
        <translation>失败!</translation>
    </message>
    <message id="62690">
        <source>Reading parameter from DUT...</source>
        <translation>从驱动器读取参数...</translation>
    </message>
    <message id="62691">
        <source>Reading "%1" from DUT...</source>
        <translation>从驱动器读取 "%1"...</translation>
    </message>
    <message id="62692">
        <source>Reading "Program" from project...</source>
        <translation>从项目读取 "程序"...</translation>
    </message>
    <message id="62693">
        <source>Writing "%1"...</source>
        <translation>写入 "%1"...</translation>
    </message>
    <message id="62694">
        <source>Writing "Parameter"...</source>
        <translation>写入 "参数"...</translation>
    </message>
    <message id="62695">
        <source>Writing "Section size configuration"...</source>
        <translation>写入 "分区大小设置"...</translation>
    </message>
    <message id="62696">
        <source>Writing "Program"...</source>
        <translation>写入 "程序"...</translation>
    </message>
    <message id="62697">
        <source>Burning and verifying...</source>
        <translation>烧录并验证中...</translation>
    </message>
    <message id="62698">
        <source>Writing "Parameter"...FAIL!</source>
        <translation>写入 "参数"...失败!</translation>
    </message>
    <message id="62699">
        <source>Object version is not matched!</source>
        <translation>对象版本不符!</translation>
    </message>
    <message id="62800">
        <source>Read Exceeds MAX Data no. !</source>
        <translation>读取超过最大数据数 !</translation>
    </message>
    <message id="62801">
        <source>Read CFG Exceeds MAX no. !</source>
        <translation>读取 CFG 超过最大数 !</translation>
    </message>
    <message id="62802">
        <source> Comm port Sending Failed !</source>
        <translation> 通讯端口发送失败 !</translation>
    </message>
    <message id="62803">
        <source>Comm port read Error !</source>
        <translation>通讯端口读取错误 !</translation>
    </message>
    <message id="62804">
        <source> Read_CFG_RTU Read Fail !</source>
        <translation> Read_CFG_RTU 读取失败 !</translation>
    </message>
    <message id="62805">
        <source>Read Data Length Error !</source>
        <translation>读取数据长度错误 !</translation>
    </message>
    <message id="62806">
        <source>Read Data Length Error ! %1</source>
        <translation>读取数据长度错误 ! %1</translation>
    </message>
    <message id="62807">
        <source>Cmd Parameter Err ! Not Supported !</source>
        <translation>命令参数错误 ! 不支持 !</translation>
    </message>
    <message id="62808">
        <source>Cmd Parameter Err ! Not Supported </source>
        <translation>命令参数错误 ! 不支持 </translation>
    </message>
    <message id="62809">
        <source>Data Length Error !</source>
        <translation>数据长度错误 !</translation>
    </message>
    <message id="62810">
        <source>Read_CFG_RTU error 5 !</source>
        <translation>Read_CFG_RTU 错误 5 !</translation>
    </message>
    <message id="62811">
        <source>Read_CFG_RTU Data Length error!</source>
        <translation>Read_CFG_RTU 数据长度错误!</translation>
    </message>
    <message id="62812">
        <source>Password Err ! Parameter is write Protected !</source>
        <translation>密码错误 ! 参数已写入保护 !</translation>
    </message>
    <message id="62813">
        <source>Download Err ! Not Supported !</source>
        <translation>下载错误 ! 不支持 !</translation>
    </message>
    <message id="62814">
        <source>Upload Err ! Not Supported !</source>
        <translation>上传错误 ! 不支持 !</translation>
    </message>
    <message id="62815">
        <source>Upload Err ! Data Length Error !</source>
        <translation>上传错误 ! 数据长度错误 !</translation>
    </message>
    <message id="62816">
        <source>Read Data no. Error !</source>
        <translation>读取数据数错误 !</translation>
    </message>
    <message id="62817">
        <source>Read_CFG_RTU Data No error!</source>
        <translation>Read_CFG_RTU 数据数错误!</translation>
    </message>
    <message id="62818">
        <source>Read CRC Check Error !</source>
        <translation>读取 CRC 校验错误 !</translation>
    </message>
    <message id="62819">
        <source>Read_CFG_RTU CRC error!</source>
        <translation>Read_CFG_RTU CRC 错误!</translation>
    </message>
    <message id="62820">
        <source>Comm port no response !</source>
        <translation>通讯端口无响应 !</translation>
    </message>
    <message id="62821">
        <source>Read STX Error !</source>
        <translation>读取 STX 错误 !</translation>
    </message>
    <message id="62822">
        <source>Read LRC Check Error !</source>
        <translation>读取 LRC 校验错误 !</translation>
    </message>
    <message id="62823">
        <source>Comm port Sending Error !</source>
        <translation>通讯端口发送错误 !</translation>
    </message>
    <message id="62824">
        <source>dwReadLength == 0 !</source>
        <translation>读取长度为 0 !</translation>
    </message>
    <message id="62825">
        <source>dwReadLength == 0</source>
        <translation>读取长度为 0</translation>
    </message>
    <message id="62826">
        <source>Read Data number Error !</source>
        <translation>读取数据数量错误 !</translation>
    </message>
    <message id="62827">
        <source>Com port already opened !</source>
        <translation>通讯端口已打开 !</translation>
    </message>
    <message id="62828">
        <source>Com port open Failed !</source>
        <translation>通讯端口打开失败 !</translation>
    </message>
    <message id="62829">
        <source>DCB Set Error ! Code = %1</source>
        <translation>DCB 设置错误 ! 代码 = %1</translation>
    </message>
    <message id="62830">
        <source>DCB Error !</source>
        <translation>DCB 错误 !</translation>
    </message>
    <message id="62831">
        <source>Auto Detection Baud/Protocol Failed !</source>
        <translation>自动检测波特率/通讯协议失败 !</translation>
    </message>
    <message id="62832">
        <source>Block transfer needs RTU framing: not available in ASCII framing !</source>
        <translation>块传输需要 RTU 格式: ASCII 格式下无法使用 !</translation>
    </message>
    <message id="62833">
        <source>Nothing was written to the drive.</source>
        <translation>没有任何数据写入驱动器。</translation>
    </message>
    <message id="62834">
        <source>Written before the failure: %1.</source>
        <translation>失败前已写入: %1。</translation>
    </message>
    <message id="62835">
        <source>%1 %2 words at %3</source>
        <translation>%1 %2 字, 地址 %3</translation>
    </message>
    <message id="62836">
        <source>code</source>
        <translation>代码</translation>
    </message>
    <message id="62837">
        <source>%1 size</source>
        <translation>%1 大小</translation>
    </message>
    <message id="62838">
        <source>program length</source>
        <translation>程序长度</translation>
    </message>
    <message id="62839">
        <source>actual DV length</source>
        <translation>实际 DV 长度</translation>
    </message>
    <message id="62840">
        <source>actual auto-DV length</source>
        <translation>实际自动 DV 长度</translation>
    </message>
    <message id="62841">
        <source>auto-DV start</source>
        <translation>自动 DV 起始地址</translation>
    </message>
    <message id="62842">
        <source>table version</source>
        <translation>表格版本</translation>
    </message>
    <message id="62843">
        <source>program stopped</source>
        <translation>程序已停止</translation>
    </message>
    <message id="62844">
        <source>burn prepared</source>
        <translation>烧录已准备</translation>
    </message>
    <message id="62845">
        <source>user program mode</source>
        <translation>用户程序模式</translation>
    </message>
    <message id="62846">
        <source>debug mode on</source>
        <translation>调试模式开启</translation>
    </message>
    <message id="62847">
        <source>debug mode off</source>
        <translation>调试模式关闭</translation>
    </message>
    <message id="62848">
        <source>Assign Used API Addr Error</source>
        <translation>分配已使用 API 地址错误</translation>
    </message>
    <message id="62849">
        <source>Add ST_Ext  Error</source>
        <translation>添加 ST_Ext 错误</translation>
    </message>
    <message id="62850">
        <source>Open %1 ...</source>
        <translation>打开 %1 ...</translation>
    </message>
    <message id="62851">
        <source>Compile %1 ...</source>
        <translation>编译 %1 ...</translation>
    </message>
    <message id="62852">
        <source>The project has no device to build.</source>
        <translation>项目没有可编译的设备。</translation>
    </message>
    <message id="62853">
        <source>The project could not be opened.</source>
        <translation>无法打开项目。</translation>
    </message>
    <message id="62854">
        <source>The report %1 could not be written: %2</source>
        <translation>无法写入报告 %1: %2</translation>
    </message>
    <message id="62855">
        <source>Report: %1</source>
        <translation>报告: %1</translation>
    </message>
    <message id="62856">
        <source>FAIL</source>
        <translation>失败</translation>
    </message>
    <message id="62857">
        <source>OK</source>
        <translation>成功</translation>
    </message>
    <message id="62858">
        <source>ReadTWXNET_Station!</source>
        <translation>读取 TWXNET 站号错误!</translation>
    </message>
    <message id="62859">
        <source>SetTWXNET_Station!</source>
        <translation>设置 TWXNET 站号错误!</translation>
    </message>
    <message id="62860">
        <source>OffLine</source>
        <translation>离线</translation>
    </message>
    <message id="62861">
        <source>Unknow Device</source>
        <translation>未知设备</translation>
    </message>
    <message id="62862">
        <source>%1Offline</source>
        <translation>%1离线</translation>
    </message>
    <message id="62863">
        <source>[%1]%2(New Device)</source>
        <translation>[%1]%2(新设备)</translation>
    </message>
    <message id="62864">
        <source>[%1]%2(Offline)</source>
        <translation>[%1]%2(离线)</translation>
    </message>
    <message id="62865">
        <source>[%1]%2(New Device:%3)</source>
        <translation>[%1]%2(新设备:%3)</translation>
    </message>
    <message id="62866">
        <source>Group %1 reports %2 parameters.</source>
        <translation>第 %1 组报告 %2 个参数。</translation>
    </message>
    <message id="62867">
        <source>ERROR compare: %1</source>
        <translation>比较错误: %1</translation>
    </message>
    <message id="62868">
        <source>[%1]%2 cannot be expanded: %3</source>
        <translation>[%1]%2 无法展开: %3</translation>
    </message>
    <message id="62869">
        <source>ERROR LAUNCH task %1: %2</source>
        <translation>LAUNCH 任务 %1 错误: %2</translation>
    </message>
    <message id="62870">
        <source>Error!!! fnDetectDepthForMergeLine-&gt;former_col</source>
        <translation>错误!!! 合并线找不到前一列</translation>
    </message>
    <message id="62871">
        <source>The library name &quot;%1&quot; %2.</source>
        <translation>库名称 &quot;%1&quot; %2。</translation>
    </message>
    <message id="62872">
        <source>is empty</source>
        <translation>是空的</translation>
    </message>
    <message id="62873">
        <source>holds a path separator</source>
        <translation>含有路径分隔符</translation>
    </message>
    <message id="62874">
        <source>holds &quot;..&quot;</source>
        <translation>含有 &quot;..&quot;</translation>
    </message>
    <message id="62875">
        <source>holds the character '%1', which a name may not hold</source>
        <translation>含有名称不可含有的字符 '%1'</translation>
    </message>
    <message id="62876">
        <source>%1 Library: %2 saved!</source>
        <translation>%1 库: %2 已保存!</translation>
    </message>
    <message id="62877">
        <source>%1 Library %2 saved fail</source>
        <translation>%1 库 %2 保存失败</translation>
    </message>
    <message id="62878">
        <source>The help folder of library %1 could not be made: %2</source>
        <translation>无法创建库 %1 的帮助文件夹: %2</translation>
    </message>
    <message id="62879">
        <source>The library %1 was not read completely from its file and is not written over it.</source>
        <translation>库 %1 未能从文件完整读取, 因此不会覆盖该文件。</translation>
    </message>
    <message id="62880">
        <source>The file %1 already exists.</source>
        <translation>文件 %1 已存在。</translation>
    </message>
    <message id="62881">
        <source>The file %1 could not be renamed to %2.</source>
        <translation>无法将文件 %1 重命名为 %2。</translation>
    </message>
    <message id="62892">
        <source>Length limit:15</source>
        <translation>长度限制:15</translation>
    </message>
    <message id="62893">
        <source>Invalid character</source>
        <translation>无效的字符</translation>
    </message>
    <message id="62894">
        <source>Empty content</source>
        <translation>内容为空</translation>
    </message>
    <message id="62895">
        <source>Not allow__</source>
        <translation>不允许 __</translation>
    </message>
    <message id="62896">
        <source>Last character is not allow</source>
        <translation>最后一个字符不允许</translation>
    </message>
    <message id="62897">
        <source>ID match</source>
        <translation>ID 相符</translation>
    </message>
    <message id="62898">
        <source>ID is not match</source>
        <translation>ID 不相符</translation>
    </message>
    <message id="62899">
        <source>Open file error</source>
        <translation>打开文件错误</translation>
    </message>
    <message id="62900">
        <source>Allocate memory fail</source>
        <translation>分配内存失败</translation>
    </message>
    <message id="62901">
        <source>The Content is error</source>
        <translation>内容错误</translation>
    </message>
    <message id="62902">
        <source>File format error</source>
        <translation>文件格式错误</translation>
    </message>
    <message id="62903">
        <source>CRC error</source>
        <translation>CRC 错误</translation>
    </message>
    <message id="62904">
        <source>Version error</source>
        <translation>版本错误</translation>
    </message>
    <message id="62905">
        <source>Program size: %1(Words)</source>
        <translation>程序大小: %1(字)</translation>
    </message>
    <message id="62906">
        <source>%1 size: %2(Words)</source>
        <translation>%1 大小: %2(字)</translation>
    </message>
    <message id="62907">
        <source>%1 size: %2(x2 Words)</source>
        <translation>%1 大小: %2(x2 字)</translation>
    </message>
    <message id="62908">
        <source>Auto DV Addr: %1</source>
        <translation>自动 DV 地址: %1</translation>
    </message>
    <message id="62910">
        <source>%1 is not a folder</source>
        <translation>%1 不是文件夹</translation>
    </message>
    <message id="62911">
        <source>%1 is open to other users</source>
        <translation>%1 对其他用户开放</translation>
    </message>
    <message id="62912">
        <source>%1 cannot be made</source>
        <translation>无法创建 %1</translation>
    </message>
    <message id="62913">
        <source>100(ms):T0~T%1,
10(ms) :T0~T%1</source>
        <translation>100(ms):T0~T%1,
10(ms) :T0~T%1</translation>
    </message>
    <message id="62914">
        <source>100(ms):T0~T%1,
10(ms) :T%2~T%3</source>
        <translation>100(ms):T0~T%1,
10(ms) :T%2~T%3</translation>
    </message>
    <message id="62915">
        <source>Upper Counter:CU0~CU%1,
Down Counter: CD0~CD%2</source>
        <translation>加计数器:CU0~CU%1,
减计数器: CD0~CD%2</translation>
    </message>
    <message id="62916">
        <source>Can't support the project file!</source>
        <translation>不支持此项目文件!</translation>
    </message>
    <message id="33844">
        <source>Search References (Middle Button)</source>
        <translation>搜索引用(鼠标中键)</translation>
    </message>
    <message id="63410">
        <source>The file is larger than %1 MB: it is not a variable file.</source>
        <translation>文件大于 %1 MB：不是变量文件。</translation>
    </message>
    <message id="63411">
        <source>%1 is not a file that can be read (a folder, a device or a pipe).</source>
        <translation>%1 不是可读取的文件（文件夹、设备或管道）。</translation>
    </message>
    <message id="63412">
        <source>The comment is longer than %1 characters: the variable files cannot hold it.</source>
        <translation>注释长度超过 %1 个字符：变量文件无法保存。</translation>
    </message>
    <message id="63413">
        <source>The comment holds a character that no text file holds (code %1): only tabs and line breaks may stand among its letters.</source>
        <translation>注释含有文本文件无法保存的字符（代码 %1）：只允许制表符与换行。</translation>
    </message>
    <message id="63414">
        <source>There are more than %1 variables: none of them was taken.</source>
        <translation>变量超过 %1 个：一个也没有加入。</translation>
    </message>
    <message id="63660">
        <source>(Words)</source>
        <translation>(字)</translation>
    </message>
    <message id="63661">
        <source>(x2 Words)</source>
        <translation>(x2 字)</translation>
    </message>
    <message id="63662">
        <source>P=(22K- DV-DH-628)(Words)</source>
        <translation>P=(22K- DV-DH-628)(字)</translation>
    </message>
    <message id="63663">
        <source>MV+X+Y=1K(Words)</source>
        <translation>MV+X+Y=1K(字)</translation>
    </message>
    <message id="63664">
        <source>T+CU+CD=1K(Words)</source>
        <translation>T+CU+CD=1K(字)</translation>
    </message>
    <message id="63665">
        <source>MMM d yyyy</source>
        <translation>yyyy年M月d日</translation>
    </message>
    <message id="63666">
        <source>Write download image</source>
        <translation>产生下载映像</translation>
    </message>
    <message id="63667">
        <source>Command entry</source>
        <translation>命令输入</translation>
    </message>
    <message id="63668">
        <source>Choose the folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message id="63669">
        <source>Help home page</source>
        <translation>说明首页</translation>
    </message>
    <message id="63670">
        <source>Enable error catch</source>
        <translation>启动错误捕捉</translation>
    </message>
    <message id="63671">
        <source>Download the project into the drive first, then write the download image again.</source>
        <translation>请先将项目下载到机器,再重新产生下载映像。</translation>
    </message>
    <message id="63700">
        <source>The image says it holds MH words, but its MH count is %1.</source>
        <translation>映像文件标示含有 MH 字, 但其 MH 数量为 %1.</translation>
    </message>
    <message id="63701">
        <source>The image says it holds a program, but its program holds %1 words.</source>
        <translation>映像文件标示含有程序, 但其程序只有 %1 个字.</translation>
    </message>
    <message id="63702">
        <source>The image's DV section (%1 words) and DH section (%2 words) exceed the drive's %3 data words.</source>
        <translation>映像文件的 DV 区 (%1 字) 与 DH 区 (%2 字) 超过驱动器的 %3 个数据字.</translation>
    </message>
    <message id="63703">
        <source>The image's program of %1 words exceeds the drive's code area of %2 words.</source>
        <translation>映像文件的程序 (%1 字) 超过驱动器 %2 字的程序区.</translation>
    </message>
    <message id="63704">
        <source>The image holds no DH words to write.</source>
        <translation>映像文件中没有可写入的 DH 字.</translation>
    </message>
    <message id="63705">
        <source>The image holds no parameters to write.</source>
        <translation>映像文件中没有可写入的参数.</translation>
    </message>
    <message id="63706">
        <source>The image's parameters are those of a %1 drive, not of the connected %2 drive.</source>
        <translation>映像文件的参数属于 %1 驱动器, 而不是已连接的 %2 驱动器.</translation>
    </message>
    <message id="63707">
        <source>The servo of axis %1 is on: switch it off before the parameters are written.</source>
        <translation>轴 %1 的伺服为 ON: 请先将其关闭再写入参数.</translation>
    </message>
    <message id="63750">
        <source>%1 is too wide for %2: type 0x and at most %3 hexadecimal digits.</source>
        <translation>%1 超出 %2 的宽度: 请输入 0x 加最多 %3 位十六进制数字。</translation>
    </message>
    <message id="63751">
        <source>%1 is too wide for a register of %2 words: type 0x and at most %3 hexadecimal digits.</source>
        <translation>%1 超出 %2 字组寄存器的宽度: 请输入 0x 加最多 %3 位十六进制数字。</translation>
    </message>
    <message id="63752">
        <source>%1 could not be set %2: %3</source>
        <translation>%1 无法设定为 %2: %3</translation>
    </message>
    <message id="63753">
        <source>The input %1 could not be forced %2: %3</source>
        <translation>输入 %1 无法强制为 %2: %3</translation>
    </message>
    <message id="63754">
        <source>The input %1 could not be released: %2</source>
        <translation>输入 %1 无法解除强制: %2</translation>
    </message>
    <message id="63755">
        <source>The forced inputs could not all be released: %1</source>
        <translation>无法解除所有强制输入: %1</translation>
    </message>
    <message id="63776">
        <source>%1 was written into %2; the drive now holds %3.</source>
        <translation>%1 已写入 %2; 驱动器中的值现在是 %3。</translation>
    </message>
    <message id="63800">
        <source>read-only</source>
        <translation>只读</translation>
    </message>
    <message id="64210">
        <source>The drive refused the check before the write (%1). Nothing was written.</source>
        <translation>机器拒绝了写入前的检查 (%1). 没有写入任何数据.</translation>
    </message>
    <message id="64211">
        <source>The drive stopped answering while the write was checked (%1). Nothing was written.</source>
        <translation>检查写入时机器停止响应 (%1). 没有写入任何数据.</translation>
    </message>
    <message id="64212">
        <source>The image's timer and counter sizes do not fit together (T %1, T+CU %2, T+CU+CD %3 words).</source>
        <translation>映像文件的定时器与计数器大小不相符 (T %1, T+CU %2, T+CU+CD %3 Words).</translation>
    </message>
    <message id="64213">
        <source>The image's %1 (%2) exceeds the drive's %3 timers and counters.</source>
        <translation>映像文件的 %1 (%2) 超过机器的 %3 个定时器与计数器.</translation>
    </message>
    <message id="64214">
        <source>The image's MV, X and Y sections (%1, %2 and %3 words) exceed the drive's %4 words.</source>
        <translation>映像文件的 MV、X 与 Y 区 (%1、%2 与 %3 Words) 超过机器的 %4 Words.</translation>
    </message>
    <message id="64215">
        <source>The image's DV section, DH section and program (%1, %2 and %3 words) exceed the drive's %4 data words.</source>
        <translation>映像文件的 DV 区、DH 区与程序 (%1、%2 与 %3 Words) 超过机器的 %4 个数据 Words.</translation>
    </message>
    <message id="64216">
        <source>The alarm of axis %1 was not reset (%2).</source>
        <translation>轴 %1 的报警未被清除 (%2).</translation>
    </message>
    <message id="64217">
        <source>The servo of axis %1 was not switched (%2).</source>
        <translation>轴 %1 的伺服未被切换 (%2).</translation>
    </message>
    <message id="64218">
        <source>The maximum scan time of task %1 was not reset (%2).</source>
        <translation>任务 %1 的最大扫描时间未被重置 (%2).</translation>
    </message>
    <message id="64219">
        <source>%1 was not toggled (%2).</source>
        <translation>%1 未被切换 (%2).</translation>
    </message>
    <message id="64290">
        <source>The port failed while the write was checked (%1). Nothing was written.</source>
        <translation>检查写入时通讯端口失效 (%1). 没有写入任何数据.</translation>
    </message>
    <message id="64291">
        <source>The port failed during the download: %1</source>
        <translation>下载途中通讯端口失效:%1</translation>
    </message>
    <message id="64292">
        <source>The port failed during the image read, while %1.</source>
        <translation>读取映像时通讯端口失效, 于%1时.</translation>
    </message>
    <message id="64293">
        <source>The drive's hidden parameters may have been left open.</source>
        <translation>驱动器的隐藏参数可能仍未关闭.</translation>
    </message>
    <message id="63560">
        <source>the folder "%1" does not exist</source>
        <translation>文件夹 "%1" 不存在</translation>
    </message>
    <message id="63561">
        <source>"%1" is not a folder</source>
        <translation>"%1" 不是文件夹</translation>
    </message>
    <message id="63562">
        <source>its temporary file "%1" was removed before it replaced the file</source>
        <translation>其临时文件 "%1" 在替换文件之前已被删除</translation>
    </message>
    <message id="63563">
        <source>Cannot save "%1": %2</source>
        <translation>无法保存 "%1": %2</translation>
    </message>
    <message id="63564">
        <source>Cannot save: no file name</source>
        <translation>无法保存: 没有文件名</translation>
    </message>
    <message id="63565">
        <source>No space left on device</source>
        <translation>设备上没有剩余空间</translation>
    </message>
    <message id="63566">
        <source>File too large</source>
        <translation>文件太大</translation>
    </message>
    <message id="63567">
        <source>The folder does not exist</source>
        <translation>文件夹不存在</translation>
    </message>
    <message id="63568">
        <source>Permission denied</source>
        <translation>权限不足</translation>
    </message>
    <message id="63569">
        <source>Read-only file system</source>
        <translation>只读文件系统</translation>
    </message>
    <message id="63570">
        <source>The file could not be written</source>
        <translation>无法写入文件</translation>
    </message>
    <message id="63571">
        <source>Cannot read "%1": %2</source>
        <translation>无法读取 "%1": %2</translation>
    </message>
    <message id="63572">
        <source>the file is too large (%1 MB; such a file holds at most %2 MB)</source>
        <translation>文件太大（%1 MB；此类文件最多 %2 MB）</translation>
    </message>
    <message id="63573">
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message id="63574">
        <source>General failure</source>
        <translation>一般性失败</translation>
    </message>
    <message id="63575">
        <source>Out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message id="63576">
        <source>Invalid operation on this element</source>
        <translation>对此元素的操作无效</translation>
    </message>
    <message id="63577">
        <source>The stream, storage or file does not exist</source>
        <translation>数据流、存储区或文件不存在</translation>
    </message>
    <message id="63578">
        <source>Access denied: the element is open for reading only</source>
        <translation>拒绝访问: 此元素以只读方式打开</translation>
    </message>
    <message id="63579">
        <source>Read past the end of the data, or the data could not be read</source>
        <translation>读取超出数据结尾，或无法读取数据</translation>
    </message>
    <message id="63580">
        <source>An element of that name already exists</source>
        <translation>已存在同名的元素</translation>
    </message>
    <message id="63581">
        <source>Not a compound file, or the compound file is damaged</source>
        <translation>不是复合文件，或复合文件已损坏</translation>
    </message>
    <message id="63582">
        <source>Invalid element name (empty or longer than 31 characters)</source>
        <translation>元素名称无效（为空或超过 31 个字符）</translation>
    </message>
    <message id="63583">
        <source>Invalid access mode</source>
        <translation>访问模式无效</translation>
    </message>
    <message id="63584">
        <source>The compound file is damaged</source>
        <translation>复合文件已损坏</translation>
    </message>
    <message id="63585">
        <source>Error 0x%1</source>
        <translation>错误 0x%1</translation>
    </message>
    <message id="63586">
        <source>The compressed data are damaged</source>
        <translation>压缩数据已损坏</translation>
    </message>
    <message id="63587">
        <source>The compressed data end early</source>
        <translation>压缩数据提前结束</translation>
    </message>
    <message id="63588">
        <source>The file expands beyond %1 MB</source>
        <translation>文件解压缩后超过 %1 MB</translation>
    </message>
    <message id="63589">
        <source>Not enough memory to decompress the file</source>
        <translation>内存不足，无法解压缩文件</translation>
    </message>
    <message id="63590">
        <source>The compressed file is too large</source>
        <translation>压缩文件太大</translation>
    </message>
    <message id="63591">
        <source>A sector chain points past the end of the file</source>
        <translation>扇区链指向文件结尾之后</translation>
    </message>
    <message id="63592">
        <source>Two chains of the compound file share a sector</source>
        <translation>复合文件的两条链共用一个扇区</translation>
    </message>
    <message id="63593">
        <source>A sector chain points outside the allocation table</source>
        <translation>扇区链指向分配表之外</translation>
    </message>
    <message id="63594">
        <source>A sector chain of the compound file is broken</source>
        <translation>复合文件的扇区链已断裂</translation>
    </message>
    <message id="63595">
        <source>The compound file header names an unknown sector size</source>
        <translation>复合文件头指定了未知的扇区大小</translation>
    </message>
    <message id="63596">
        <source>The compound file header names an unknown mini sector layout</source>
        <translation>复合文件头指定了未知的迷你扇区布局</translation>
    </message>
    <message id="63597">
        <source>The compound file is shorter than its header</source>
        <translation>复合文件比其文件头还短</translation>
    </message>
    <message id="63598">
        <source>The compound file's allocation table is larger than the file</source>
        <translation>复合文件的分配表比文件还大</translation>
    </message>
    <message id="63599">
        <source>The compound file's allocation table is incomplete</source>
        <translation>复合文件的分配表不完整</translation>
    </message>
    <message id="63600">
        <source>The compound file has no directory</source>
        <translation>复合文件没有目录</translation>
    </message>
    <message id="63601">
        <source>Directory entry %1 has a damaged name</source>
        <translation>目录项 %1 的名称已损坏</translation>
    </message>
    <message id="63602">
        <source>Directory entry %1 has a name longer than 31 characters</source>
        <translation>目录项 %1 的名称超过 31 个字符</translation>
    </message>
    <message id="63603">
        <source>Directory entry %1 claims more bytes than the file holds</source>
        <translation>目录项 %1 声明的字节数超过文件所含</translation>
    </message>
    <message id="63604">
        <source>The compound file's directory has no root entry</source>
        <translation>复合文件的目录没有根项</translation>
    </message>
    <message id="63605">
        <source>The compound file's storages nest deeper than %1 levels</source>
        <translation>复合文件的存储区嵌套超过 %1 层</translation>
    </message>
    <message id="63606">
        <source>A directory entry links outside the directory</source>
        <translation>目录项链接到目录之外</translation>
    </message>
    <message id="63607">
        <source>The directory entries link in a circle or share an entry</source>
        <translation>目录项形成循环链接或共用同一项</translation>
    </message>
    <message id="63608">
        <source>A storage of the compound file holds more than %1 elements</source>
        <translation>复合文件的存储区包含超过 %1 个元素</translation>
    </message>
    <message id="63609">
        <source>Directory entry %1 has an empty name</source>
        <translation>目录项 %1 的名称为空</translation>
    </message>
    <message id="63610">
        <source>The streams of the compound file claim more bytes than the file holds</source>
        <translation>复合文件的数据流声明的字节数超过文件所含</translation>
    </message>
    <message id="63611">
        <source>Directory entry %1 has an unknown kind</source>
        <translation>目录项 %1 的类型未知</translation>
    </message>
    <message id="63612">
        <source>A storage holds "%1" twice</source>
        <translation>存储区包含两个 "%1"</translation>
    </message>
    <message id="63613">
        <source>A mini sector chain points past the end of the mini stream</source>
        <translation>迷你扇区链指向迷你数据流结尾之后</translation>
    </message>
    <message id="63614">
        <source>Two streams of the compound file share a mini sector</source>
        <translation>复合文件的两个数据流共用一个迷你扇区</translation>
    </message>
    <message id="63615">
        <source>A stream ends past the end of the mini stream</source>
        <translation>数据流结束于迷你数据流结尾之后</translation>
    </message>
    <message id="63616">
        <source>Not a compound file</source>
        <translation>不是复合文件</translation>
    </message>
    <message id="63617">
        <source>The compound file is larger than %1 MB</source>
        <translation>复合文件大于 %1 MB</translation>
    </message>
    <message id="63618">
        <source>Not enough memory to read the compound file</source>
        <translation>内存不足，无法读取复合文件</translation>
    </message>
    <message id="63619">
        <source>A storage holds more than %1 elements</source>
        <translation>存储区包含超过 %1 个元素</translation>
    </message>
    <message id="63620">
        <source>The storages nest deeper than %1 levels</source>
        <translation>存储区嵌套超过 %1 层</translation>
    </message>
    <message id="63621">
        <source>The element name "%1" is empty or longer than 31 characters</source>
        <translation>元素名称 "%1" 为空或超过 31 个字符</translation>
    </message>
    <message id="63622">
        <source>An element name holds a zero character</source>
        <translation>元素名称含有零字符</translation>
    </message>
    <message id="63623">
        <source>The compound file would be larger than %1 MB</source>
        <translation>复合文件将大于 %1 MB</translation>
    </message>
    <message id="63624">
        <source>Not enough memory to write the compound file</source>
        <translation>内存不足，无法写入复合文件</translation>
    </message>
    <message id="64320">
        <source>Another program took COM%1 (%2). Movik is offline; the values shown are the last ones read, not current.</source>
        <translation>另一个程序取用了 COM%1 (%2)。Movik 已离线; 显示的数值是最后读到的, 不是当前的值。</translation>
    </message>
    <message id="64440">
        <source>The panel has stopped reading the drive (%1): its "%2" button resumes reading.</source>
        <translation>面板已停止读取驱动器 (%1): 按面板的“%2”按钮可继续读取。</translation>
    </message>
    <message id="64420">
        <source>Error! The drive could not be read to compare it with the project (%1).</source>
        <translation>错误! 无法读取机器,未能与项目比对 (%1)。</translation>
    </message>
</context>
</TS>
